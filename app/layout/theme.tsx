// The light and dark themes. The inline bootstrap in the document head has already applied
// the stored theme before the first paint; the provider takes over from there.
import { createContext, type ComponentChildren } from 'preact';
import { useCallback, useContext, useEffect, useState } from 'preact/hooks';

export type Theme = string;

export const THEME_KEY = 'tl-theme';

interface ThemeState {
  theme: Theme;
  toggle: () => void;
}

const ThemeContext = createContext<ThemeState>({ theme: 'dark', toggle: () => {} });

function readStoredTheme(): Theme {
  try {
    return window.localStorage.getItem(THEME_KEY) || 'dark';
  } catch {
    return 'dark';
  }
}

// Anything but "dark" (including an unexpected stored value) counts as not dark.
export function nextTheme(current: Theme): Theme {
  return current === 'dark' ? 'light' : 'dark';
}

function applyTheme(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', theme);
}

export function ThemeProvider({ children }: { children: ComponentChildren }) {
  const [theme, setTheme] = useState<Theme>('dark');

  useEffect(() => {
    const stored = readStoredTheme();
    setTheme(stored);
    applyTheme(stored);
  }, []);

  const toggle = useCallback(() => {
    setTheme((current) => {
      const next = nextTheme(current);
      applyTheme(next);
      // Written raw, and deliberately without asking the mirror: the theme travels to the
      // data file with the next mirrored write.
      try {
        window.localStorage.setItem(THEME_KEY, next);
      } catch {
        // The theme still changes for this page load.
      }
      return next;
    });
  }, []);

  return <ThemeContext.Provider value={{ theme, toggle }}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeState {
  return useContext(ThemeContext);
}
