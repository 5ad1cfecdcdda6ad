import { AskDialogHost } from '../lib/ask/AskDialogHost';
import { AutoBackupRunner } from './AutoBackupRunner';
import { DeviceIdGate } from './DeviceIdGate';
import { FailedCallBanner, ScreenGuard } from './FailedCall';
import { RestoreGate } from './RestoreGate';
import { Router } from './router';
import { CurrentRoute, isRoute } from './routes';
import { ThemeProvider } from './theme';

// The start-up components wrap every route's page, outermost first; they sit above the
// router, so moving between routes does not run them again.
export function App() {
  return (
    <ThemeProvider>
      <AskDialogHost />
      <RestoreGate>
        <DeviceIdGate>
          <AutoBackupRunner>
            <Router isRoute={isRoute}>
              <FailedCallBanner />
              <ScreenGuard>
                <CurrentRoute />
              </ScreenGuard>
            </Router>
          </AutoBackupRunner>
        </DeviceIdGate>
      </RestoreGate>
    </ThemeProvider>
  );
}
