import { CatalogueMaster } from './CatalogueMaster';

export function ProductsMaster() {
  return <CatalogueMaster kind="products" />;
}
