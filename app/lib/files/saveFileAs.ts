// Hands a file to the user: the web view's native save dialog where it has one, otherwise a
// download.

interface FileType {
  description: string;
  accept: Record<string, string[]>;
}

const FILE_TYPES: Record<string, FileType> = {
  csv: { description: 'File', accept: { 'text/csv': ['.csv'] } },
  xlsx: {
    description: 'File',
    accept: { 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet': ['.xlsx'] },
  },
  pdf: { description: 'File', accept: { 'application/pdf': ['.pdf'] } },
  json: { description: 'File', accept: { 'application/json': ['.json'] } },
};

// The type list offered to the save dialog, chosen by the name's extension in lower case;
// none for other extensions.
export function fileTypesFor(fileName: string): FileType[] | undefined {
  const dot = fileName.lastIndexOf('.');
  const extension = dot < 0 ? '' : fileName.slice(dot + 1).toLowerCase();
  const type = Object.hasOwn(FILE_TYPES, extension) ? FILE_TYPES[extension] : undefined;
  return type ? [type] : undefined;
}

interface SaveFilePickerOptions {
  suggestedName: string;
  types?: FileType[];
}

interface WritableFile {
  write(data: Blob): Promise<void>;
  close(): Promise<void>;
}

type ShowSaveFilePicker = (
  options: SaveFilePickerOptions,
) => Promise<{ createWritable(): Promise<WritableFile> }>;

function nativeSaveDialog(): ShowSaveFilePicker | null {
  const picker = (window as { showSaveFilePicker?: ShowSaveFilePicker }).showSaveFilePicker;
  return typeof picker === 'function' ? picker.bind(window) : null;
}

function isCancelled(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

function download(fileName: string, content: Blob): void {
  const url = URL.createObjectURL(content);
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = fileName;
  anchor.style.display = 'none';
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  URL.revokeObjectURL(url);
}

// Completes when the file is written, the dialog is cancelled (silently) or the download has
// started. Any other failure of the dialog or of the writing ends in the download.
export async function saveFileAs(fileName: string, content: Blob): Promise<void> {
  const picker = nativeSaveDialog();
  if (picker) {
    try {
      const types = fileTypesFor(fileName);
      const handle = await picker(types ? { suggestedName: fileName, types } : { suggestedName: fileName });
      const writable = await handle.createWritable();
      await writable.write(content);
      await writable.close();
      return;
    } catch (error) {
      if (isCancelled(error)) return;
    }
  }
  download(fileName, content);
}
