import { render } from 'preact';
import { App } from './layout/App';
import { loadCore } from './lib/core';
import { schedulePersist } from './lib/persist/mirror';
import './layout/styles.css';
import './layout/controls.css';

const root = document.getElementById('app')!;
// Start-up phases on the page's performance timeline, for the start-up benchmark.
performance.mark('page script');

// The core holds every rule the screens use, so nothing renders before it is ready.
loadCore(schedulePersist).then(
  () => {
    performance.mark('core');
    render(<App />, root);
  },
  (error: unknown) => {
    console.error('The core could not be loaded:', error);
    // The reason is the shopkeeper's only lead when the books cannot be opened.
    const reason = error instanceof Error ? error.message : String(error);
    root.textContent = `Tallyhall could not start. Please restart the application. ${reason}`;
    root.className = 'startup-failure';
  },
);
