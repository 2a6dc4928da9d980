#!/usr/bin/env bash
# The whole-job benchmark: times a lock and an unlock of a directory tree with
# the real engine (kolvena_lock_driver) against copying the tree (cp -a, then
# rm -rf of the original) and against gpgtar --symmetric followed by rm -rf.
# The jobs run interleaved, each a number of times, on a warm cache; every
# unlock must give the tree back byte for byte. See README.md.
set -euo pipefail
# Decimal points in EPOCHREALTIME and in awk's output.
export LC_ALL=C

repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=5
small=0
driver="$repository/build/bench/kolvena_lock_driver"
output="$repository/bench/results/whole_job.txt"
workdir=""
passphrase="bench-pass-42"

usage() {
    cat <<EOF
usage: $0 [--small] [--runs N] [--driver PATH] [--workdir DIR] [--output FILE]

  --small        a tree of 2 MiB in 50 files instead of 200 MiB in 2,000
  --runs N       times each job runs (default $runs)
  --driver PATH  the kolvena_lock_driver program (default $driver)
  --workdir DIR  where the scratch directory goes (default \$TMPDIR, else the
                 directory that holds the repository); never a tmpfs
  --output FILE  the results file (default $output)
EOF
    exit 2
}

die() {
    echo "whole_job.sh: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case $1 in
    --small) small=1 ;;
    --runs) runs=${2:?}; shift ;;
    --driver) driver=${2:?}; shift ;;
    --workdir) workdir=${2:?}; shift ;;
    --output) output=${2:?}; shift ;;
    *) usage ;;
    esac
    shift
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
[ -x "$driver" ] || die "no driver at $driver: build the target kolvena_lock_driver first"
command -v gpgtar >/dev/null || die "gpgtar is missing (Debian package gnupg)"

# Timings on a tmpfs would leave the disk out of every job.
workdir=${workdir:-${TMPDIR:-$(dirname "$repository")}}
filesystem=$(df --output=fstype "$workdir" | tail -n 1)
[ "$filesystem" != tmpfs ] || die "$workdir is a tmpfs: pass --workdir on a disk"

scratch=$(mktemp -d "$workdir/kolvena-whole-job.XXXXXX")
pristine=$scratch/pristine
drive=$scratch/drive
tree=$drive/tree
export GNUPGHOME=$scratch/gnupg
cleanup() {
    gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$GNUPGHOME"
mkdir "$drive"

if [ $small = 1 ]; then
    tree_size=(--files 50 --total 2M)
else
    tree_size=(--files 2000 --total 200M)
fi
tree_summary=$("$repository/bench/make_tree.py" "$pristine" "${tree_size[@]}" --seed 1)
cp -a "$pristine" "$tree"
# Warm cache: every file read once before the first timing.
find "$tree" -type f -exec cat {} + >/dev/null

gpg_args="--batch --pinentry-mode loopback --passphrase $passphrase --cipher-algo AES256"
gpg_args+=" --compress-algo none --no-symkey-cache"

copy_job() { cp -a "$tree" "$drive/copy" && rm -rf "$tree"; }
gpgtar_job() {
    gpgtar --symmetric --output "$scratch/tree.gpg" --gpg-args "$gpg_args" -C "$drive" tree &&
        rm -rf "$tree"
}

jobs=(copy gpgtar lock unlock lock_pump unlock_pump)
declare -A label=(
    [copy]="cp -a + rm -rf"
    [gpgtar]="gpgtar --symmetric + rm -rf"
    [lock]="lock"
    [unlock]="unlock"
    [lock_pump]="lock, Qt pump and dialog"
    [unlock_pump]="unlock, Qt pump and dialog"
)
declare -A micros

# Runs one job and adds its wall-clock time in microseconds to its list. The
# sync first writes back what earlier jobs left in the cache, so that no job
# pays for another's writing; the job's own flushes stay in its time.
timed() {
    local job=$1 start end
    shift
    sync
    start=${EPOCHREALTIME/./}
    "$@" >"$scratch/job.log" 2>&1 || {
        cat "$scratch/job.log" >&2
        die "${label[$job]} failed"
    }
    end=${EPOCHREALTIME/./}
    micros[$job]+="$((end - start)) "
}

expect_no_files_left() {
    [ -z "$(find "$tree" -type f -print -quit)" ] || die "$1 left plain files in the tree"
}

expect_tree_back() {
    diff -r "$pristine" "$tree" >&2 || die "$1 did not give the tree back byte for byte"
}

for ((run = 1; run <= runs; run++)); do
    echo "run $run of $runs" >&2
    timed copy copy_job
    mv "$drive/copy" "$tree"

    timed gpgtar gpgtar_job
    rm "$scratch/tree.gpg"
    cp -a "$pristine" "$tree"

    timed lock "$driver" lock "$tree"
    expect_no_files_left lock
    timed unlock "$driver" unlock "$tree"
    expect_tree_back unlock

    timed lock_pump "$driver" --pump lock "$tree"
    expect_no_files_left "lock with the pump"
    timed unlock_pump "$driver" --pump unlock "$tree"
    expect_tree_back "unlock with the pump"
done

# Prints "min median" in seconds of a list of microseconds.
min_and_median() {
    tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '
        { t[NR] = $1 / 1e6 }
        END {
            median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
            printf "%.3f %.3f\n", t[1], median
        }'
}

declare -A minimum median
for job in "${jobs[@]}"; do
    read -r "minimum[$job]" "median[$job]" <<<"$(min_and_median "${micros[$job]}")"
done

ratio() { awk -v a="${median[$1]}" -v b="${median[copy]}" 'BEGIN { printf "%.2f", a / b }'; }
# Prints "met" or "not met" for the awk condition on the figure r.
verdict() { awk -v r="$1" "BEGIN { print ($2) ? \"met\" : \"not met\" }"; }

report() {
    echo "Whole-job benchmark, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "machine: $(nproc) cores, CPU \"$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo |
        head -n 1)\", load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"
    echo "tree: $tree_summary"
    echo "work directory: $workdir ($filesystem); $runs runs of each job, interleaved, warm cache"
    echo
    printf '%-30s %9s %10s %14s\n' job "min (s)" "median (s)" "ratio to cp"
    for job in "${jobs[@]}"; do
        printf '%-30s %9s %10s %14s\n' "${label[$job]}" "${minimum[$job]}" "${median[$job]}" \
            "$(ratio "$job")"
    done
    echo
    local lock unlock gpgtar faster
    lock=$(ratio lock)
    unlock=$(ratio unlock)
    gpgtar=$(ratio gpgtar)
    echo "target: lock at most 1.30 x cp -a + rm -rf: $(verdict "$lock" 'r <= 1.30') ($lock)"
    faster=$(verdict "${median[lock]}" "r < ${median[gpgtar]}")
    echo "target: lock faster than gpgtar + rm -rf: $faster ($lock against $gpgtar)"
    echo "target: unlock at most 1.00 x cp -a + rm -rf: $(verdict "$unlock" 'r <= 1.00') ($unlock)"
}

mkdir -p "$(dirname "$output")"
report | tee "$output"
