import { describe, expect, test } from 'vitest';
import { normalizePath } from './router';

describe('normalizePath', () => {
  test.each([
    ['/', '/'],
    ['', '/'],
    ['/index.html', '/'],
    ['/pos', '/pos'],
    ['/pos/', '/pos'],
    ['/pos//', '/pos'],
    ['/pos/index.html', '/pos'],
    ['/404.html', '/404.html'],
  ])('%j is the route %j', (pathname, route) => {
    expect(normalizePath(pathname)).toBe(route);
  });
});
