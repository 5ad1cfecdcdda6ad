export default function ReportsScreen() {
  return <section class="screen" aria-label="Reports" />;
}
