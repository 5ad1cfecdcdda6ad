// The bridge's behaviour in each run mode, with the page globals replaced by recorders.
import { afterEach, describe, expect, test, vi } from 'vitest';
import { currentQuestion } from '../ask/askDialog';
import { getDataPath, isDesktopNative, isMobileNative, openFolder, openUrl, writeTextFile } from './index';

type Mode = 'desktop' | 'mobile' | 'browser';
type Answer = (command: string, args: unknown) => unknown;

function setUp(mode: Mode, answer: Answer = () => null) {
  const invoke = vi.fn(async (command: string, args?: unknown) => answer(command, args));
  const alert = vi.fn();
  const assign = vi.fn();
  const writeFile = vi.fn(async () => ({}));
  vi.stubGlobal('window', {
    alert,
    location: { assign },
    hostBridge: mode === 'desktop' ? { invoke } : undefined,
    Capacitor: mode === 'mobile' ? { isNativePlatform: () => true, Plugins: { Filesystem: { writeFile } } } : undefined,
  });
  return { invoke, alert, assign, writeFile };
}

// The notice the application's own dialog shows now, closed once read.
function shownNotice(): string | null {
  const notice = currentQuestion();
  notice?.answer(true);
  return notice?.message ?? null;
}

function failWith(text: string): Answer {
  return () => {
    throw text;
  };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('run mode', () => {
  test.each([
    ['desktop', true, false],
    ['mobile', false, true],
    ['browser', false, false],
  ] as const)('%s', (mode, desktop, mobile) => {
    setUp(mode);
    expect([isDesktopNative(), isMobileNative()]).toEqual([desktop, mobile]);
  });

  test('the bridge is looked for on every call', () => {
    const page: { hostBridge?: unknown } = {};
    vi.stubGlobal('window', page);
    expect(isDesktopNative()).toBe(false);
    page.hostBridge = { invoke: async () => null };
    expect(isDesktopNative()).toBe(true);
  });
});

describe('openFolder', () => {
  test.each([
    ['browser', '/data', 'Folder open is only available in the desktop app.'],
    ['mobile', '/data', "Folder navigation is desktop-only. On mobile, use the Backup tab's Backup Now button to save a file."],
    ['desktop', '', 'Pick a folder path first.'],
    ['desktop', ' \t ', 'Pick a folder path first.'],
  ] as const)('%s with %j shows a message and calls nothing', async (mode, path, message) => {
    const { invoke, alert } = setUp(mode);
    await openFolder(path);
    expect(shownNotice()).toBe(message);
    expect(alert).not.toHaveBeenCalled();
    expect(invoke).not.toHaveBeenCalled();
  });

  test('the path goes to the host untrimmed', async () => {
    const { invoke, alert } = setUp('desktop');
    await openFolder(' /srv/shop data ');
    expect(invoke).toHaveBeenCalledWith('open_folder', { path: ' /srv/shop data ' });
    expect(shownNotice()).toBeNull();
    expect(alert).not.toHaveBeenCalled();
  });

  test('a host failure is shown with its text', async () => {
    const { alert } = setUp('desktop', failWith('Path is not a folder'));
    await openFolder('/etc/hosts');
    expect(shownNotice()).toBe('The folder could not be opened: Path is not a folder');
    expect(alert).not.toHaveBeenCalled();
  });
});

describe('writeTextFile', () => {
  test('the host writes the file and reports the path given', async () => {
    const { invoke } = setUp('desktop');
    expect(await writeTextFile('/data/b.json', '{}')).toEqual({ ok: true, resolvedPath: '/data/b.json' });
    expect(invoke).toHaveBeenCalledWith('write_file', { path: '/data/b.json', content: '{}' });
  });

  test("the host's refusal becomes the reason", async () => {
    setUp('desktop', failWith('Only .json files are writable via this command'));
    expect(await writeTextFile('/data/b.txt', 'x')).toEqual({
      ok: false,
      reason: 'Only .json files are writable via this command',
    });
  });

  test('the mobile container writes under the file name into its documents', async () => {
    const { writeFile } = setUp('mobile');
    expect(await writeTextFile('C:\\exports\\tallyhall-backup-2025-01-01.json', 'é')).toEqual({
      ok: true,
      resolvedPath: 'Documents/tallyhall-backup-2025-01-01.json',
    });
    expect(writeFile).toHaveBeenCalledWith({
      path: 'tallyhall-backup-2025-01-01.json',
      data: 'é',
      directory: 'DOCUMENTS',
      encoding: 'utf8',
    });
  });

  test('a mobile container without its file-system plugin refuses', async () => {
    vi.stubGlobal('window', { Capacitor: { isNativePlatform: () => true } });
    const result = await writeTextFile('b.json', '{}');
    expect(result.ok).toBe(false);
    expect(result.reason).toMatch(/file-system plugin is not installed/);
  });
});

describe('getDataPath and openUrl', () => {
  const cases: [string, Mode, Answer, string][] = [
    ['desktop answers', 'desktop', () => '/opt/corvane/data', '/opt/corvane/data'],
    ['desktop fails', 'desktop', failWith('boom'), ''],
    ['browser', 'browser', () => '/never', ''],
  ];
  test.each(cases)('getDataPath: %s', async (_name, mode, answer, expected) => {
    setUp(mode, answer);
    expect(await getDataPath()).toBe(expected);
  });

  test('the host opens the URL; its failure is only logged', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { invoke, assign } = setUp('desktop', failWith('Only tel: URLs are allowed'));
    await openUrl('tel:+919876543210');
    expect(invoke).toHaveBeenCalledWith('open_url', { url: 'tel:+919876543210' });
    expect(warn).toHaveBeenCalledWith('[platform] openUrl failed:', 'Only tel: URLs are allowed');
    expect(assign).not.toHaveBeenCalled();
  });

  test.each(['browser', 'mobile'] as const)('%s navigates its own window', async (mode) => {
    const { assign } = setUp(mode);
    await openUrl('tel:+919876543210');
    expect(assign).toHaveBeenCalledWith('tel:+919876543210');
  });
});
