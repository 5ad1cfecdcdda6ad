import { LazyScreen } from '../layout/LazyScreen';
import { PageFrame } from '../layout/PageFrame';
import { Spinner } from '../lib/Spinner';

// The route shows the screen as it is, with the symbol of the settings.
const loadStatistics = () =>
  import('./ReportsScreen').then(({ default: ReportsScreen }) => ({ default: () => <ReportsScreen /> }));

export function ReportsPage() {
  return (
    <PageFrame variant="reports">
      <LazyScreen
        load={loadStatistics}
        fallback={
          <div class="screen-loading">
            <Spinner />
          </div>
        }
      />
    </PageFrame>
  );
}
