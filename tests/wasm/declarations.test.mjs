// Every operation the WebAssembly core declares refuses, before it runs, a call that leaves
// out a required argument, gives one of another kind or adds one it does not declare, with
// the same words as the native core; the declarations are the ones `tallyhall ops --json`
// prints.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { test } from 'node:test';
import { loadCore } from './loadCore.mjs';

const TOOL = resolve(import.meta.dirname, '../../build/core/tallyhall');

const VALUE_OF_KIND = { string: 'text', number: 1, boolean: true, object: {}, array: [] };
const ARTICLE = { string: 'a', number: 'a', boolean: 'a', object: 'an', array: 'an' };

function requiredArguments(parameters) {
  return Object.fromEntries(parameters.filter((p) => p.required).map((p) => [p.name, VALUE_OF_KIND[p.kind]]));
}

function refusal(core, operation, args) {
  try {
    core.call(operation, args);
  } catch (error) {
    if (error.name === 'CoreCallError') return error.reason;
    throw error;
  }
  return 'the call ran';
}

test('each declared operation checks its arguments against its declaration', async () => {
  const core = await loadCore();
  const { operations } = core.call('operationDeclarations');
  assert.ok(operations.length > 100);
  for (const { name, parameters } of operations) {
    for (const parameter of parameters) {
      const args = requiredArguments(parameters);
      if (parameter.required) {
        delete args[parameter.name];
        assert.equal(refusal(core, name, args), `missing argument '${parameter.name}'`, name);
      }
      args[parameter.name] = parameter.kind === 'string' ? 12 : 'twelve';
      assert.equal(
        refusal(core, name, args),
        `argument '${parameter.name}' must be ${ARTICLE[parameter.kind]} ${parameter.kind}`,
        name,
      );
    }
    const unexpected = { ...requiredArguments(parameters), notDeclared: 1 };
    assert.equal(refusal(core, name, unexpected), "unexpected argument 'notDeclared'", name);
  }
  assert.equal(refusal(core, 'noSuchOperation', {}), "unknown operation 'noSuchOperation'");
  assert.deepEqual(core.logs, []);
});

test('the WebAssembly core declares what the native tool prints', async () => {
  const core = await loadCore();
  const printed = JSON.parse(execFileSync(TOOL, ['ops', '--json']).toString('utf8'));
  assert.deepEqual(core.call('operationDeclarations'), printed);
});
