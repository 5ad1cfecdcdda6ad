export default function AccountsScreen() {
  return <section class="screen" aria-label="Accounts" />;
}
