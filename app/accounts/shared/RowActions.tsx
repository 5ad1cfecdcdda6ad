// The pencil and bin of a row in the chart's lists; the bin is left out for records that
// cannot be deleted.
import { PencilIcon, TrashIcon } from '../../lib/icons';

export function RowActions(props: { name: string; onEdit: () => void; onDelete?: () => void }) {
  return (
    <>
      <button type="button" class="acc-icon-button" aria-label={`Edit ${props.name}`} title="Edit" onClick={props.onEdit}>
        <PencilIcon size={16} />
      </button>
      {props.onDelete && (
        <button type="button" class="acc-icon-button" aria-label={`Delete ${props.name}`} title="Delete" onClick={props.onDelete}>
          <TrashIcon size={16} />
        </button>
      )}
    </>
  );
}
