export const notFoundTitle = '404: This page could not be found.';

// Plain on purpose: its own colours, independent of the application's theme.
export function NotFoundPage() {
  return (
    <div class="not-found">
      <h1 class="not-found__code">404</h1>
      <p class="not-found__text">This page could not be found.</p>
    </div>
  );
}
