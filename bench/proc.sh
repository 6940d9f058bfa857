# Sourced by the idle measurements (measure_idle.sh, measure_use.sh): what two
# running programs, the pet and the floor, cost over one window of time, read
# from /proc as measure_idle.sh's header describes.
#
#   source "$(dirname "$0")/proc.sh"
#   proc_measure SECONDS    # needs WORK, PET_PID, FLOOR_PID and check_alive; sets
#                           # T0, T1 and ELAPSED, writes $WORK/{pet,floor}.threads
#   read -r CPU NS WAKE VOL INV THREADS < <(proc_summary pet)
#   proc_threads            # each thread's share, pet and floor
#   ratio A B               # A / B with two decimals, n/a without a B
#   verdict WHAT RATIO      # against GOAL
# PROC_NAMES, when set, lists other programs to read than "pet floor" (each
# NAME with its NAME_PID in capitals, e.g. "floor pet1 pet2").

CLK_TCK=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks. The name in field 2 may
# hold spaces, so the fields are counted after its closing parenthesis.
cpu_ticks() {
    local stat rest
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    # rest starts at field 3 (state): utime is field 14, stime field 15
    awk '{ print $12 + $13 }' <<<"$rest"
}

# One line per thread: tid, voluntary, nonvoluntary, cpu ticks, cpu ns
# (the scheduler's own count, /proc/.../schedstat, finer than the ticks), name.
thread_snapshot() {
    local pid=$1 dir tid comm stat rest sched
    for dir in /proc/"$pid"/task/*; do
        tid=${dir##*/}
        comm=$(<"$dir/comm") 2>/dev/null || continue
        stat=$(<"$dir/stat") 2>/dev/null || continue
        sched=$(<"$dir/schedstat") 2>/dev/null || sched=0
        rest=${stat##*) }
        awk -v tid="$tid" -v comm="$comm" -v rest="$rest" -v sched="$sched" '
            /^voluntary_ctxt_switches/    { v = $2 }
            /^nonvoluntary_ctxt_switches/ { n = $2 }
            END { if (v == "" || n == "") exit  # the thread ended while being read
                  split(rest, f, " "); split(sched, ns, " "); gsub(/ /, "_", comm)
                  printf "%s %d %d %d %d %s\n", tid, v, n, f[12] + f[13], ns[1], comm }
        ' "$dir/status" 2>/dev/null || true
    done
}

now() { awk '{ print $1 }' /proc/uptime; }

# proc_measure SECONDS: start readings, one reading a second until the window
# closes, end readings; then each thread's share of it.
proc_measure() {
    local SECONDS_TO_MEASURE=$1 name pid_var t left end
    for name in ${PROC_NAMES:-pet floor}; do
        pid_var=${name^^}_PID
        thread_snapshot "${!pid_var}" >"$WORK/$name.first"
        cpu_ticks "${!pid_var}" >"$WORK/$name.cpu0"
        : >"$WORK/$name.all"
    done
    T0=$(now)
    end=$(awk -v t="$T0" -v s="$SECONDS_TO_MEASURE" 'BEGIN { print t + s }')
    while :; do
        check_alive
        for name in ${PROC_NAMES:-pet floor}; do
            pid_var=${name^^}_PID
            thread_snapshot "${!pid_var}" >>"$WORK/$name.all"
        done
        t=$(now)
        left=$(awk -v e="$end" -v t="$t" 'BEGIN { d = e - t; print (d > 0) ? d : 0 }')
        [[ "$left" == 0 ]] && break
        sleep "$(awk -v l="$left" 'BEGIN { print (l < 1) ? l : 1 }')"
    done
    for name in ${PROC_NAMES:-pet floor}; do
        pid_var=${name^^}_PID
        thread_snapshot "${!pid_var}" >"$WORK/$name.last"
        cpu_ticks "${!pid_var}" >"$WORK/$name.cpu1"
    done
    T1=$(now)
    ELAPSED=$(awk -v a="$T0" -v b="$T1" 'BEGIN { print b - a }')
    check_alive
    for name in ${PROC_NAMES:-pet floor}; do
        thread_deltas "$name" >"$WORK/$name.threads"
    done
}

# Per thread: switches and CPU since the start reading, up to the last reading
# in which the thread was seen. Prints "tid name vol invol ticks ns status".
thread_deltas() {
    local name=$1
    awk '
        FILENAME == ARGV[1] { v0[$1] = $2; n0[$1] = $3; c0[$1] = $4; s0[$1] = $5; next }
        FILENAME == ARGV[2] { v[$1] = $2; n[$1] = $3; c[$1] = $4; s[$1] = $5; comm[$1] = $6; next }
        FILENAME == ARGV[3] { v[$1] = $2; n[$1] = $3; c[$1] = $4; s[$1] = $5; comm[$1] = $6; alive[$1] = 1 }
        END {
            for (t in comm) {
                status = (t in v0) ? "" : "born";
                if (!(t in alive)) status = status (status ? "," : "") "ended";
                if (status == "") status = "-";
                printf "%s %s %d %d %d %d %s\n", t, comm[t], v[t] - v0[t], n[t] - n0[t], c[t] - c0[t], s[t] - s0[t], status
            }
        }' "$WORK/$name.first" "$WORK/$name.all" "$WORK/$name.last"
}

proc_summary() {  # name -> "cpu% cpu%(ns) wakeups/s vol/s invol/s threads"
    local name=$1 c0 c1
    c0=$(<"$WORK/$name.cpu0"); c1=$(<"$WORK/$name.cpu1")
    awk -v c0="$c0" -v c1="$c1" -v hz="$CLK_TCK" -v s="$ELAPSED" '
        { v += $3; n += $4; ns += $6; threads++ }
        END { printf "%.2f %.3f %.2f %.2f %.2f %d\n", 100 * (c1 - c0) / hz / s, 100 * ns / 1e9 / s,
                     (v + n) / s, v / s, n / s, threads }
    ' "$WORK/$name.threads"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

proc_threads() {
    local name
    for name in pet floor; do
        echo "$name threads (tid, name, voluntary, nonvoluntary, CPU ticks of 1/$CLK_TCK s, CPU ms, born/ended in the window):"
        sort -k3,3nr -k1,1n "$WORK/$name.threads" |
            awk '{ printf "  %-8s %-18s %8d %8d %6d %9.1f  %s\n", $1, $2, $3, $4, $5, $6 / 1e6, $7 }'
    done
}

verdict() {
    awk -v r="$2" -v g="$GOAL" -v what="$1" 'BEGIN {
        if (r == "n/a") { printf "%s: no floor to compare with\n", what; exit }
        printf "%s: %sx the floor, %s the %sx goal\n", what, r, (r + 0 <= g + 0) ? "within" : "ABOVE", g }'
}
