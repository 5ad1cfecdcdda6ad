import { LazyScreen } from '../layout/LazyScreen';
import { PageFrame } from '../layout/PageFrame';
import { Spinner } from '../lib/Spinner';

const loadWorkspace = () => import('./AccountsScreen');

export function AccountsPage() {
  return (
    <PageFrame variant="accounts">
      <LazyScreen
        load={loadWorkspace}
        fallback={
          <div class="screen-loading screen-loading--tall">
            <Spinner />
          </div>
        }
      />
    </PageFrame>
  );
}
