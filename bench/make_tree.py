#!/usr/bin/env python3
"""Writes the directory tree that the whole-job benchmark locks and unlocks.

The default tree holds 200 MiB in 2,000 files: a few empty files, more than
half of the files under 1 KiB, most of the rest between 1 KiB and 1 MiB, and a
few large files of up to 20 MiB that carry half of the bytes, spread over
directories nested a few levels deep. The contents are random, so that nothing
compresses. A fixed seed makes every run write the same tree.

    bench/make_tree.py /tmp/tree                       # the full tree
    bench/make_tree.py /tmp/tree --files 50 --total 2M # a small one for CI
"""

import argparse
import math
import os
import random
import re
import statistics

KIB = 1024
MIB = 1024 * KIB
GIB = 1024 * MIB

MAX_FILE = 20 * MIB
SMALL_LIMIT = KIB  # small files are 1 to SMALL_LIMIT - 1 bytes
MEDIUM_LIMIT = MIB
MAX_DEPTH = 4
FILES_PER_DIRECTORY = 25
MIN_DIRECTORIES = 6
WRITE_CHUNK = MIB

UNITS = {"": 1, "K": KIB, "M": MIB, "G": GIB}


def parse_size(text):
    """A size in bytes, with an optional binary suffix: 512K, 2M, 200MiB, 1G."""
    match = re.fullmatch(r"(\d+)\s*([KMG]?)(?:i?B)?", text.strip(), re.IGNORECASE)
    if not match:
        raise argparse.ArgumentTypeError(f"not a size: {text!r}")
    return int(match.group(1)) * UNITS[match.group(2).upper()]


def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def share_out(budget, weights, cap):
    """Splits budget bytes in proportion to weights, no share above cap.

    Shares that would pass the cap are held at it and the rest is split again
    among the others, so the shares add up to the budget exactly; the budget
    must be at most cap times the number of weights.
    """
    shares = [0] * len(weights)
    open_files = set(range(len(weights)))
    left = budget
    while open_files:
        total_weight = sum(weights[i] for i in open_files)
        capped = {i for i in open_files if left * weights[i] / total_weight >= cap}
        if not capped:
            break
        for i in capped:
            shares[i] = cap
        left -= cap * len(capped)
        open_files -= capped
    if open_files:
        order = sorted(open_files)
        total_weight = sum(weights[i] for i in order)
        for i in order:
            shares[i] = int(left * weights[i] / total_weight)
        # Rounding down leaves over fewer bytes than there are shares: one
        # more byte to each of the first shares.
        for i in order[: left - sum(shares[i] for i in order)]:
            shares[i] += 1
    return shares


def file_sizes(rng, files, total):
    """Sizes of the tree's files, adding up to total, in random order."""
    empty = max(1, files // 250)
    small = max(0, math.ceil(files * 0.55) - empty)
    large = max(1, files // 300)
    medium = files - empty - small - large
    if medium < 0:
        raise ValueError(f"a tree needs at least {empty + large} files")

    small_sizes = [int(log_uniform(rng, 1, SMALL_LIMIT - 1)) for _ in range(small)]
    budget = total - sum(small_sizes)
    if budget < 0:
        raise ValueError(f"{total} bytes are too few for {files} files")
    if budget > (medium + large) * MAX_FILE:
        raise ValueError(
            f"{total} bytes are too many for {files} files of at most {MAX_FILE} bytes")
    # The large files carry half of the bytes when they can, all when no
    # medium file is left to carry the rest.
    large_budget = min(budget // 2 if medium else budget, large * MAX_FILE)
    large_sizes = share_out(large_budget, [rng.uniform(0.5, 1.0) for _ in range(large)], MAX_FILE)
    medium_weights = [log_uniform(rng, SMALL_LIMIT, MEDIUM_LIMIT) for _ in range(medium)]
    medium_sizes = share_out(budget - large_budget, medium_weights, MAX_FILE)

    sizes = [0] * empty + small_sizes + medium_sizes + large_sizes
    rng.shuffle(sizes)
    return sizes


def directories(rng, count):
    """Relative paths of count directories, the first being the root itself."""
    paths = [""]
    depth = {"": 0}
    for n in range(1, count):
        parent = rng.choice([p for p in paths if depth[p] < MAX_DEPTH])
        path = os.path.join(parent, f"dir{n:03d}")
        paths.append(path)
        depth[path] = depth[parent] + 1
    return paths


def write_random_file(rng, path, size):
    with open(path, "xb") as out:
        left = size
        while left:
            chunk = min(left, WRITE_CHUNK)
            out.write(rng.randbytes(chunk))
            left -= chunk


def make_tree(root, files, total, seed):
    rng = random.Random(seed)
    sizes = file_sizes(rng, files, total)
    subdirectories = directories(rng, max(MIN_DIRECTORIES, files // FILES_PER_DIRECTORY))
    for subdirectory in subdirectories:
        os.makedirs(os.path.join(root, subdirectory), exist_ok=True)
    extensions = [".txt", ".bin", ".dat", ".doc", ".jpg", ""]
    for n, size in enumerate(sizes):
        name = f"file{n:05d}{rng.choice(extensions)}"
        write_random_file(rng, os.path.join(root, rng.choice(subdirectories), name), size)
    return sizes, len(subdirectories)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="directory to create; must not exist or be empty")
    parser.add_argument("--files", type=int, default=2000, help="number of files (2000)")
    parser.add_argument("--total", type=parse_size, default=200 * MIB,
                        help="total size, e.g. 200M or 2M (200M)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (1)")
    args = parser.parse_args()

    if os.path.exists(args.root) and os.listdir(args.root):
        parser.error(f"{args.root} exists and is not empty")
    try:
        sizes, directory_count = make_tree(args.root, args.files, args.total, args.seed)
    except ValueError as error:
        parser.error(str(error))
    print(f"files: {len(sizes)}, directories: {directory_count}, "
          f"total: {sum(sizes)} bytes ({sum(sizes) / MIB:.1f} MiB), "
          f"median: {statistics.median(sizes):.0f} bytes, largest: {max(sizes)} bytes, "
          f"empty: {sizes.count(0)}")


if __name__ == "__main__":
    main()
