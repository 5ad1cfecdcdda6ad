import { LazyScreen } from '../layout/LazyScreen';
import { PageFrame } from '../layout/PageFrame';
import { Spinner } from '../lib/Spinner';

const loadPanel = () => import('./AdminScreen');

export function AdminPage() {
  return (
    <PageFrame variant="admin">
      <LazyScreen
        load={loadPanel}
        fallback={
          <div class="screen-loading">
            <Spinner />
            <span>Loading admin panel...</span>
          </div>
        }
      />
    </PageFrame>
  );
}
