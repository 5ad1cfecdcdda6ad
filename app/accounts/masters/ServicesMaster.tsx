import { CatalogueMaster } from './CatalogueMaster';

export function ServicesMaster() {
  return <CatalogueMaster kind="services" />;
}
