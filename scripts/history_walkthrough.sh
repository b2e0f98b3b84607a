#!/usr/bin/env bash
# Walks the history through a sequence of runs on the demo board and both real boards:
# korvanex /r over the first half of the base, the rest of the messages added, /r,
# /r /n, /r; after each run what the views say, and after /r /n whether the closed
# period's poster_periods equal, record by record, the tally files that the same run
# without /n writes (the tally files as they stood before /n emptied them).
#   scripts/history_walkthrough.sh [BUILD]   default build/dev (its bin/ is used)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${PWD}/${1:-build/dev}/bin
work=${PWD}/build/history-walkthrough
rm -rf "${work}" && mkdir -p "${work}"

views() {
  sqlite3 -separator ' ' "$1/korvan.db" \
    "SELECT '    runs:', group_concat(run || ' ' || switches || ' ' || pointer_before || '->' || pointer_after || ' ' || messages, '; ') FROM runs;
     SELECT '    periods: current', COUNT(*), 'with', IFNULL(SUM(messages), 0), 'messages and', IFNULL(SUM(posters), 0), 'posters' FROM periods WHERE period_end IS NULL;
     SELECT '    periods: closed', COUNT(*), 'with', IFNULL(SUM(messages), 0), 'messages and', IFNULL(SUM(posters), 0), 'posters' FROM periods WHERE period_end IS NOT NULL;
     SELECT '    poster_periods', COUNT(*), 'rows; poster_runs', (SELECT COUNT(*) FROM poster_runs), 'rows,', (SELECT IFNULL(SUM(replies), 0) FROM poster_runs), 'replies' FROM poster_periods;
     SELECT '    area_hours', COUNT(*), 'rows,', SUM(messages), 'messages,', IFNULL(SUM(CASE WHEN day IS NULL THEN messages END), 0), 'of an unknown day,', IFNULL(SUM(CASE WHEN hour IS NULL THEN messages END), 0), 'of an unknown hour' FROM area_hours;"
}

# The tally files of a folder's data/ as rows: file, record, name, address, posts, blocks.
tally_rows() {
  python3 - "$1" <<'PY'
import os, struct, sys
folder = os.path.join(sys.argv[1], "data")
for name in sorted(os.listdir(folder), key=str.upper):
    data = open(os.path.join(folder, name), "rb").read()
    for k in range((len(data) - 4) // 66 if len(data) >= 4 else 0):
        r = data[4 + 66 * k: 4 + 66 * (k + 1)]
        text = lambda at, size: r[at + 1: at + 1 + min(r[at], size)].hex()
        posts, blocks = struct.unpack_from("<HH", r, 62)
        print(name.upper().removesuffix(".DAT"), k + 1, text(0, 35), text(36, 25), posts, blocks)
PY
}

# The closed periods' poster_periods as the same rows (areas by their tally file name).
closed_rows() {
  sqlite3 -separator ' ' "$1/korvan.db" \
    "SELECT upper(substr(replace(area, '_', ''), 1, 8)), record, lower(hex(name)), lower(hex(address)), messages, blocks
     FROM poster_periods p WHERE period_start IN (SELECT period_start FROM periods
       WHERE area = p.area AND period_end IS NOT NULL) ORDER BY 1, record"
}

walk() {
  local name=$1 folder=${work}/$1 header count
  header=$(find "${folder}" -iname msghdr.bbs | head -n 1)
  count=$(( $(stat -c %s "${header}") / 187 ))
  cp "${header}" "${work}/${name}.msghdr"
  truncate -s $(( count / 2 * 187 )) "${header}"
  echo "${name}: ${count} messages, the first $(( count / 2 )) on the board at first"
  (cd "${folder}" && "${bin}/korvanex" /r >/dev/null)
  echo "  after /r:"
  views "${folder}"
  cp "${work}/${name}.msghdr" "${header}"
  (cd "${folder}" && "${bin}/korvanex" /r >/dev/null)
  echo "  after the other $(( count - count / 2 )) messages are added and /r:"
  views "${folder}"
  rm -rf "${folder}.without-n" && cp -a "${folder}" "${folder}.without-n"
  (cd "${folder}.without-n" && "${bin}/korvanex" /r >/dev/null)
  (cd "${folder}" && "${bin}/korvanex" /r /n >/dev/null)
  echo "  after /r /n:"
  views "${folder}"
  tally_rows "${folder}.without-n" | sort >"${work}/${name}.tallies"
  closed_rows "${folder}" | sort >"${work}/${name}.closed"
  if cmp -s "${work}/${name}.tallies" "${work}/${name}.closed"; then
    echo "    the closed period's poster_periods equal the tally files before /n: $(wc -l <"${work}/${name}.closed") records, every field"
  else
    echo "    the closed period's poster_periods DIFFER from the tally files before /n"
  fi
  (cd "${folder}" && "${bin}/korvanex" /r >/dev/null)
  echo "  after /r:"
  views "${folder}"
}

"${bin}/make_board" DEMO "${work}/demo" >/dev/null
walk demo
for board in mk-3000 golded-120; do
  cp -a "tests/fixtures/real-boards/${board}" "${work}/${board}"
  walk "${board}"
done
