import { describe, expect, test } from 'vitest';
import { fileNameOf } from './index';

// Paths come from the host's data folder, so both separators occur.
describe('fileNameOf', () => {
  test.each([
    ['/home/user/data/tallyhall-backup-2025-01-01.json', 'tallyhall-backup-2025-01-01.json'],
    ['C:\\Users\\shop\\data\\tallyhall-backup-2025-01-01.json', 'tallyhall-backup-2025-01-01.json'],
    ['D:\\mixed/folders\\file.json', 'file.json'],
    ['file.json', 'file.json'],
    ['folder/', ''],
  ])('%j names %j', (path, name) => {
    expect(fileNameOf(path)).toBe(name);
  });
});
