#!/usr/bin/env bash
# Builds the bench configuration, runs every benchmark and prints one line per measure: the
# engine's time, the time of what a programmer would use instead (glibc, std::string, snprintf,
# std::vector, stdio, SQLite, the headless display), their ratio and the goal. Below 1 the
# engine is faster.
#
# Micro-benchmarks run KW_BENCH_REPETITIONS times (default 5) and report the median processor
# time, which a machine shared with other work disturbs least; the file and database measures
# are wall-clock times of whole runs, as their own programs report them, the database's the
# medians of KW_BENCH_DB_REPETITIONS runs (default 3), and the X11 display's the median
# wall-clock time (the X server's work is in another process). The large controls are timed
# against their goal of well under 100 ms at two sizes ten times apart, and the growth between
# them. The load average is printed before and after: compare figures taken at similar loads.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${KW_BENCH_REPETITIONS:-5}
database_repetitions=${KW_BENCH_DB_REPETITIONS:-3}
programs=(memory_bench string_bench library_bench arrays_bench files_bench database_bench main_loop_bench controls_bench)
# Benchmarks without a goal of their own, listed after the measures.
others=(loader_bench gdi_bench window_bench)
# The X11 display against the headless one, on an Xvfb of its own.
displays=(x11_bench)

"$top/tools/build.sh" bench "${programs[@]}" "${others[@]}" "${displays[@]}" >/dev/null
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for program in memory_bench string_bench library_bench arrays_bench "${others[@]}" "${displays[@]}"; do
  "$top/build/bench/bench/$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$results/$program.json" --benchmark_out_format=json >/dev/null
done
"$top/build/bench/bench/files_bench" --benchmark_repetitions=3 --benchmark_format=json \
  --benchmark_out="$results/files_bench.json" --benchmark_out_format=json >/dev/null
"$top/build/bench/bench/database_bench" --benchmark_repetitions="$database_repetitions" --benchmark_format=json \
  --benchmark_out="$results/database_bench.json" --benchmark_out_format=json >/dev/null
for program in main_loop_bench controls_bench; do
  "$top/build/bench/bench/$program" --benchmark_format=json --benchmark_out="$results/$program.json" \
    --benchmark_out_format=json >/dev/null
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" <<'EOF'
import json, statistics, sys

folder = sys.argv[1]
runs = {}
OTHERS = ["loader_bench", "gdi_bench", "window_bench"]
for program in ["memory_bench", "string_bench", "library_bench", "arrays_bench", "files_bench",
                "database_bench", "main_loop_bench", "controls_bench", "x11_bench"] + OTHERS:
    with open(f"{folder}/{program}.json") as file:
        runs[program] = json.load(file)["benchmarks"]

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def entries(program, name):
    return [b for b in runs[program] if b.get("run_name", b["name"]) == name and b.get("error_occurred") is not True]

def median_cpu(program, name):
    """Seconds: the median processor time of the repetitions."""
    found = [b for b in entries(program, name) if b.get("aggregate_name") == "median"]
    if not found:
        found = [b for b in entries(program, name) if b.get("run_type") == "iteration"]
    b = found[0]
    return b["cpu_time"] * SCALE[b["time_unit"]]

def median_of(program, name, value):
    found = [value(b) for b in entries(program, name) if b.get("run_type") == "iteration"]
    return statistics.median(found)

def median_wall(program, name):
    """Seconds: the median wall-clock time of the repetitions."""
    found = [b for b in entries(program, name) if b.get("aggregate_name") == "median"]
    return found[0]["real_time"] * SCALE[found[0]["time_unit"]]

def wall(b):
    return b["real_time"] * SCALE[b["time_unit"]]

def show(seconds):
    for unit, size in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= size:
            return f"{seconds / size:8.2f} {unit:2}"
    return f"{seconds / 1e-9:8.2f} ns"

lines = []

def pair(measure, program, ours, theirs, goal):
    engine, other = median_cpu(program, ours), median_cpu(program, theirs)
    lines.append((measure, show(engine), show(other), engine / other, goal))

def against_stdio(measure, name, goal):
    engine = median_of("files_bench", name, wall)
    ratio = median_of("files_bench", name, lambda b: b["ratio_to_stdio"])
    lines.append((measure, show(engine), show(engine / ratio), ratio, goal))

def against_sqlite(measure, name, goal):
    engine = median_of("database_bench", name, wall)
    sqlite = median_of("database_bench", name, lambda b: b["sqlite_ms"] / 1000)
    ratio = median_of("database_bench", name, lambda b: b["ratio_to_sqlite"])
    lines.append((measure, show(engine), show(sqlite), ratio, goal))

pair("small-block allocate + free pair vs glibc malloc/free", "memory_bench", "SmallAllocPair", "MallocPair", 0.33)
pair("4096 mixed small blocks vs glibc", "memory_bench", "SmallAllocMixed", "MallocMixed", 0.67)
pair("string concatenate vs std::string", "string_bench", "RuntimeConcatenate", "StdConcatenate", 1.0)
pair("string Left vs std::string", "string_bench", "RuntimeLeft", "StdLeft", 1.0)
pair("string Middle vs std::string", "string_bench", "RuntimeMiddle", "StdMiddle", 1.0)
pair('StringFormat "#,##0.00" vs snprintf', "library_bench", "LibraryFormat/Grouped", "SnprintfFormat/Fixed", 1.0)
pair("StringFormat scientific vs snprintf", "library_bench", "LibraryFormat/Scientific", "SnprintfFormat/Exponent", 1.0)
pair("ReplaceAll 1 MB vs a std::string loop", "library_bench", "LibraryReplaceAll", "StdReplaceAll", 1.0)
pair("integer array append + sort vs std::vector + std::sort", "arrays_bench", "ArrayAppendSortIntegers",
     "VectorAppendSortIntegers", 1.0)
against_stdio("BinaryStream 100 MB round trip in 4-byte pieces vs stdio", "BinaryStreamRoundTrip/4/iterations:1", 1.5)
against_stdio("1,000,000 text lines through the text streams vs stdio", "TextStreamLines/iterations:1", 1.5)
for label, name in (("insert in one transaction", "Insert/0/iterations:1/manual_time"),
                    ("insert in 1,000-row transactions", "Insert/1000/iterations:1/manual_time"),
                    ("point lookups", "PointLookup/iterations:5/manual_time"),
                    ("full scan", "FullScan/iterations:5/manual_time"),
                    ("range scan", "RangeScan/iterations:5/manual_time")):
    against_sqlite(f"database vs SQLite: {label}", name, 0.67)
for label, name in (("inserts", "SqlInsert/iterations:1/manual_time"),
                    ("SELECT with a condition", "SqlSelectWhere/iterations:5/manual_time"),
                    ("key range", "SqlSelectKeyRange/iterations:5/manual_time"),
                    ("join by key", "SqlJoin/iterations:5/manual_time"),
                    ("inserts in random key order", "SqlInsertUnordered/iterations:1/manual_time"),
                    ("UPDATE of 10% of the rows by a condition", "SqlUpdate/iterations:1/manual_time"),
                    ("UPDATE of single rows by key", "SqlUpdateByKey/iterations:1/manual_time"),
                    ("DELETE of key ranges", "SqlDelete/iterations:1/manual_time"),
                    ("ORDER BY a column that is no key", "SqlOrderBy/iterations:5/manual_time"),
                    ("GROUP BY with COUNT(*)", "SqlGroupBy/iterations:5/manual_time"),
                    ("LIKE scans", "SqlLike/iterations:5/manual_time")):
    against_sqlite(f"SQL vs SQLite: {label}", name, 0.67)

for label, name in (("MIT-SHM", "RepaintOnXSharedMemory"), ("requests", "RepaintOnXRequests")):
    engine, other = median_wall("x11_bench", name), median_wall("x11_bench", "RepaintHeadless")
    lines.append((f"1024 x 768 repaint reaching X ({label}) vs headless", show(engine), show(other), engine / other, 2.0))

width = max(len(line[0]) for line in lines)
print(f"{'measure':{width}}  {'engine':>11}  {'instead':>11}  {'ratio':>6}  goal")
for measure, engine, other, ratio, goal in lines:
    verdict = "met" if ratio <= goal else "NOT MET"
    print(f"{measure:{width}}  {engine}  {other}  {ratio:6.2f}  <= {goal:.2f}  {verdict}")

idle = entries("main_loop_bench", "IdleTimerApplication/10/iterations:1/real_time")[0]
percent = idle["cpu_percent"]
verdict = "met" if percent < 1.0 and idle["firings"] >= 9 else "NOT MET"
print(f"{'idle application with a 1-second Timer, 10 s':{width}}  {percent:9.3f} % of a core, "
      f"{int(idle['firings'])} firings  goal < 1 %, firing every second  {verdict}")

key = median_wall("x11_bench", "KeyFromServerToWindowProcedure/real_time")
trip = median_wall("x11_bench", "ServerRoundTrip/real_time")
print(f"{'key from the X server to the window procedure':{width}}  {show(key)}, an X round trip {show(trip)}")

print()
print("large controls (goal: each well under 100 ms, growing no faster than the size)")
for program_name, sizes, size_label, measures in (
        ("ListBox", (10000, 100000), lambda n: f"{n:,} rows",
         (("add_ms", "add the rows"), ("scroll_to_end_ms", "scroll to the end"), ("sort_ms", "sort by a column"),
          ("select_all_ms", "select every row"))),
        ("EditField", (100 << 10, 1 << 20), lambda n: f"{n >> 10:,} KB",
         (("set_ms", "set the text"), ("type_at_start_ms", "type at the start"), ("find_ms", "find a word"),
          ("select_all_delete_ms", "select all and delete")))):
    found = {n: entries("controls_bench", f"{program_name}/{n}/iterations:1/manual_time") for n in sizes}
    for counter, label in measures:
        small, large = (found[n][0][counter] if found[n] else float("nan") for n in sizes)
        verdict = "met" if large < 100 and large <= 20 * max(small, 1.0) else "NOT MET"
        print(f"  {program_name} {label:24} {size_label(sizes[0]):>10} {small:8.2f} ms   "
              f"{size_label(sizes[1]):>10} {large:8.2f} ms   grows x{large / max(small, 1e-9):5.1f} for x10  {verdict}")

print()
print("other benchmarks (median processor time)")
for program in OTHERS:
    for b in runs[program]:
        if b.get("aggregate_name") == "median":
            print(f"  {program}: {b['run_name']:40} {show(b['cpu_time'] * SCALE[b['time_unit']])}")
EOF
