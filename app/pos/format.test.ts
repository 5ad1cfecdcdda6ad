import { describe, expect, it } from 'vitest';
import cases from '../../core/tests/data/money_text.json';
import { calendarDateText, dateText, money, momentText } from './format';

describe('money', () => {
  it('writes every amount of the core table as the core does', () => {
    for (const { amount, text } of cases) expect(money('₹', amount)).toBe(text);
  });
});

describe('dates people read', () => {
  it('are day/month/year whatever the locale', () => {
    const at = new Date(2025, 2, 5, 14, 7);
    expect(dateText(at)).toBe('05/03/2025');
    expect(momentText(at)).toBe('05/03/2025 14:07');
    expect(calendarDateText('2025-03-05')).toBe('05/03/2025');
    expect(calendarDateText('soon')).toBe('soon');
  });
});
