import { PageFrame } from '../layout/PageFrame';
import PosScreen from './PosScreen';

// The start page: its screen ships with the page instead of loading separately.
export function PosPage() {
  return (
    <PageFrame variant="app">
      <PosScreen />
    </PageFrame>
  );
}
