export default function AdminScreen() {
  return <section class="screen" aria-label="Admin" />;
}
