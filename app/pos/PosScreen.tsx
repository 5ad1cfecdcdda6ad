export default function PosScreen() {
  return <section class="screen" aria-label="Sales" />;
}
