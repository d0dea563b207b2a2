// The points and chips of a game log (src/app/game_log.h), and the same in a replay's
// "Replay settled:" line.
export function gameResult(text) {
  const line = (word) => {
    const l = text.split('\n').find((s) => s.startsWith(word + ' '));
    if (!l) throw new Error(`no ${word} line in the game log`);
    return l.slice(word.length + 1).trim().split(/\s+/).map(Number);
  };
  if (!text.startsWith('rummy-game-log ')) throw new Error('not a game log');
  return { points: line('points'), chips: line('chips') };
}

export function replayResult(line) {
  const m = /Replay settled: points ([-\d ]+) chips ([-\d ]+)/.exec(line);
  if (!m) return null;
  const nums = (s) => s.trim().split(/\s+/).map(Number);
  return { points: nums(m[1]), chips: nums(m[2]) };
}
