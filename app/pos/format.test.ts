import { describe, expect, it } from 'vitest';
import cases from '../../core/tests/data/money_text.json';
import { money } from './format';

describe('money', () => {
  it('writes every amount of the core table as the core does', () => {
    for (const { amount, text } of cases) expect(money('₹', amount)).toBe(text);
  });
});
