// The one place the pages learn their run mode and reach the host. Each operation carries
// the fallback its mode needs; none of them throws.
import { noticeInApp } from '../ask/askDialog';
import { errorText, hostBridge, mobileContainer } from './hostBridge';

export interface WriteTextFileResult {
  ok: boolean;
  resolvedPath?: string;
  reason?: string;
}

// Evaluated on every call: the bridge object can appear after this module loads.
export function isDesktopNative(): boolean {
  return hostBridge() !== undefined;
}

export function isMobileNative(): boolean {
  const container = mobileContainer();
  return typeof container?.isNativePlatform === 'function' && container.isNativePlatform();
}

export async function getDataPath(): Promise<string> {
  const bridge = hostBridge();
  if (!bridge) return '';
  try {
    const path = await bridge.invoke('get_data_path');
    return typeof path === 'string' ? path : '';
  } catch {
    return '';
  }
}

export async function openFolder(path: string): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) {
    void noticeInApp(
      'Open folder',
      isMobileNative()
        ? "Folder navigation is desktop-only. On mobile, use the Backup tab's Backup Now button to save a file."
        : 'Folder open is only available in the desktop app.',
    );
    return;
  }
  if (path.trim() === '') {
    void noticeInApp('Open folder', 'Pick a folder path first.');
    return;
  }
  try {
    await bridge.invoke('open_folder', { path });
  } catch (error) {
    void noticeInApp('Open folder', `The folder could not be opened: ${errorText(error)}`);
  }
}

export function fileNameOf(path: string): string {
  return path.split(/[/\\]/).pop() ?? path;
}

async function writeWithMobileContainer(path: string, content: string): Promise<WriteTextFileResult> {
  const filesystem = mobileContainer()?.Plugins?.Filesystem;
  if (!filesystem) {
    return { ok: false, reason: 'The mobile file-system plugin is not installed.' };
  }
  const name = fileNameOf(path);
  try {
    await filesystem.writeFile({ path: name, data: content, directory: 'DOCUMENTS', encoding: 'utf8' });
    return { ok: true, resolvedPath: `Documents/${name}` };
  } catch (error) {
    return { ok: false, reason: errorText(error) };
  }
}

function offerDownload(path: string, content: string): WriteTextFileResult {
  try {
    const url = URL.createObjectURL(new Blob([content], { type: 'application/json' }));
    try {
      const link = document.createElement('a');
      link.href = url;
      link.download = fileNameOf(path);
      document.body.appendChild(link);
      link.click();
      link.remove();
    } finally {
      // Released on the next turn so the download has taken the object first.
      setTimeout(() => URL.revokeObjectURL(url), 0);
    }
    return { ok: true, resolvedPath: 'Downloaded' };
  } catch (error) {
    return { ok: false, reason: errorText(error) };
  }
}

export async function writeTextFile(path: string, content: string): Promise<WriteTextFileResult> {
  const bridge = hostBridge();
  if (bridge) {
    try {
      await bridge.invoke('write_file', { path, content });
      return { ok: true, resolvedPath: path };
    } catch (error) {
      return { ok: false, reason: errorText(error) };
    }
  }
  if (isMobileNative()) return writeWithMobileContainer(path, content);
  return offerDownload(path, content);
}

export async function openUrl(url: string): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) {
    window.location.assign(url);
    return;
  }
  try {
    await bridge.invoke('open_url', { url });
  } catch (error) {
    console.warn('[platform] openUrl failed:', errorText(error));
  }
}
