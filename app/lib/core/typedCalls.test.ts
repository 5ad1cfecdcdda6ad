// The typed boundary refuses wrong calls at compile time: the fixture's marked lines are each
// reported, with the words given in the mark, and its other lines are not.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import ts from 'typescript';
import { expect, test } from 'vitest';

const here = import.meta.dirname;
const fixture = resolve(here, 'fixtures/wrongCalls.ts');

function diagnosticsByLine(): Map<number, string[]> {
  const configPath = resolve(here, '../../tsconfig.json');
  const config = ts.getParsedCommandLineOfConfigFile(configPath, {}, {
    ...ts.sys,
    onUnRecoverableConfigFileDiagnostic: (d) => {
      throw new Error(ts.flattenDiagnosticMessageText(d.messageText, '\n'));
    },
  });
  if (!config) throw new Error('cannot read app/tsconfig.json');
  const declarations = config.fileNames.filter((name) => name.endsWith('.d.ts'));
  const program = ts.createProgram([fixture, ...declarations], { ...config.options, noEmit: true });
  const byLine = new Map<number, string[]>();
  for (const diagnostic of ts.getPreEmitDiagnostics(program)) {
    if (diagnostic.file?.fileName !== fixture || diagnostic.start === undefined) continue;
    const line = diagnostic.file.getLineAndCharacterOfPosition(diagnostic.start).line + 1;
    const text = ts.flattenDiagnosticMessageText(diagnostic.messageText, '\n');
    byLine.set(line, [...(byLine.get(line) ?? []), text]);
  }
  return byLine;
}

test('each wrong call of the fixture is a compile error, and only those', () => {
  const expected = new Map<number, string>();
  readFileSync(fixture, 'utf8')
    .split('\n')
    .forEach((line, index) => {
      const mark = /\/\/ error: (.*)$/.exec(line);
      if (mark) expected.set(index + 1, mark[1]);
    });
  expect(expected.size).toBeGreaterThan(0);

  const reported = diagnosticsByLine();
  for (const [line, words] of expected) {
    expect(reported.get(line)?.join('\n') ?? `no error on line ${line}`).toContain(words);
  }
  expect([...reported.keys()].filter((line) => !expected.has(line))).toEqual([]);
}, 60_000);
