# What a running process has cost so far, from /proc. Sourced by the measuring scripts.

# CPU time in nanoseconds from the scheduler's own count, far finer than the clock ticks of
# /proc/PID/stat; summed over all threads of the process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum + 0 }'; }
# Voluntary switches are a thread going to sleep and being woken, summed over all threads;
# involuntary ones are other processes taking the core from it.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk -v kind="$2" '$1 == kind"_ctxt_switches:" { sum += $2 } END { print sum + 0 }'
}
