#!/usr/bin/env bash
# smaps_diff.sh: what one process holds resident above another, by mapping.
#
# Usage: bench/smaps_diff.sh PET_SMAPS FLOOR_SMAPS [LINES]
#   Each file is a copy of /proc/PID/smaps. The resident KiB of each mapping
#   is summed by its name (the library's file name, [heap], [stack], or
#   "anonymous" for the nameless ones), and the names are listed with both
#   sums and the difference, the largest differences first (LINES of them,
#   default 25), then the totals.
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 PET_SMAPS FLOOR_SMAPS [LINES]" >&2; exit 2; }
sum_by_name() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "anonymous"; sub(".*/", "", name); next }
        /^Rss:/ { rss[name] += $2 }
        END { for (n in rss) print n, rss[n] }' "$1"
}
join -a1 -a2 -e0 -o 0,1.2,2.2 <(sum_by_name "$1" | sort) <(sum_by_name "$2" | sort) |
    awk -v lines="${3:-25}" '
        { d = $2 - $3; print d, $0; tp += $2; tf += $3 }
        END { printf "%d total %d %d\n", -1e12, tp, tf }' |
    sort -k1,1nr | awk -v lines="${3:-25}" '
        BEGIN { printf "%-40s %9s %9s %9s\n", "mapping (KiB resident)", "pet", "floor", "pet-floor" }
        $2 == "total" { total = sprintf("%-40s %9d %9d %+9d", "total", $3, $4, $3 - $4); next }
        NR <= lines + 1 { printf "%-40s %9d %9d %+9d\n", $2, $3, $4, $3 - $4 }
        END { print total }'
