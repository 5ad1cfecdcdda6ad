import { render } from 'preact';
import { App } from './layout/App';
import { loadCore } from './lib/core';
import './layout/styles.css';
import './layout/controls.css';

const root = document.getElementById('app')!;

// The core holds every rule the screens use, so nothing renders before it is ready.
loadCore().then(
  () => render(<App />, root),
  (error: unknown) => {
    console.error('The core could not be loaded:', error);
    root.textContent = 'Tallyhall could not start. Please restart the application.';
    root.className = 'startup-failure';
  },
);
