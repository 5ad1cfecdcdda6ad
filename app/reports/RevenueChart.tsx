// The revenue chart: one bar per day or month, drawn in SVG in the theme's colours. The
// core gives each bar's height in chart units (at most 80). Up to twelve bars carry their
// amount above them; the month's thirty show theirs on hover only, as there is no room.
import type { ChartBar } from './statisticsView';

const WIDTH = 360;
const TOP = 14; // room for the amounts above the tallest bar
const BASE = TOP + 80; // the bars' foot
const LABEL = BASE + 14; // the labels' baseline
const MAX_AMOUNTS = 12;

export function RevenueChart(props: { bars: ChartBar[]; show: (amount: number) => string }) {
  const { bars, show } = props;
  const slot = WIDTH / bars.length;
  const barWidth = Math.min(slot * 0.62, 36);
  const labelSize = bars.length > MAX_AMOUNTS ? 7.5 : 9;
  return (
    <svg class="reports-chart" viewBox={`0 0 ${WIDTH} ${LABEL + 6}`} role="img" aria-label="Revenue chart">
      <line class="reports-chart__axis" x1="0" y1={BASE} x2={WIDTH} y2={BASE} />
      {bars.map((bar, index) => {
        const x = index * slot + (slot - barWidth) / 2;
        return (
          <g key={index}>
            <title>{`${bar.label}: ${show(bar.value)}`}</title>
            {bar.height > 0 && (
              <rect class="reports-chart__bar" x={x} y={BASE - bar.height} width={barWidth} height={bar.height} rx="2" />
            )}
            {bar.height > 0 && bars.length <= MAX_AMOUNTS && (
              <text
                class="reports-chart__value"
                x={index * slot + slot / 2}
                y={BASE - bar.height - 4}
                font-size={bars.length > 7 ? 6.5 : 8}
                text-anchor="middle"
              >
                {show(bar.value)}
              </text>
            )}
            <text class="reports-chart__label" x={index * slot + slot / 2} y={LABEL} font-size={labelSize} text-anchor="middle">
              {bar.label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}
