import { LazyScreen } from '../layout/LazyScreen';
import { PageFrame } from '../layout/PageFrame';
import { Spinner } from '../lib/Spinner';

const loadStatistics = () => import('./ReportsScreen');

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
