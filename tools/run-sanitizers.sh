#!/bin/sh
# Builds and runs the tests under the sanitizers, inside the private network namespace and
# under a virtual X display:
#   build-asan: every test with AddressSanitizer and UndefinedBehaviorSanitizer;
#   build-tsan: the network, protocol, live-device, application and logic module tests with
#   ThreadSanitizer;
#   build-fuzz: after the suite, the fuzz targets of fuzz/ (clang's libFuzzer with
#   AddressSanitizer and UndefinedBehaviorSanitizer), each for FUZZ_SECONDS (60 by default)
#   from its seed corpus (fuzz/corpus/<target>) and what earlier runs added to it
#   (build-fuzz/corpus/<target>); an input that crashes, leaks, runs longer than FUZZ_TIMEOUT
#   seconds (10) or takes too much memory is a finding, kept in build-fuzz/findings/<target>/.
# BUILD_JOBS limits parallel compile jobs, SANITIZER_TEST_JOBS parallel tests; ASAN_TEST_FOLDERS
# (';'-separated, empty: all) limits the test folders of the first run; extra arguments go to
# both ctest runs (for example -R to pick tests); SANITIZER_RUNS ("asan tsan fuzz" by default)
# picks the runs, FUZZ_TARGETS (space-separated names, empty: all) the fuzz targets. Ends with
# one summary line; the exit status is 0 only when every run passed.
set -u
cd "$(dirname "$0")/.."
TOP="$(pwd)"
JOBS="${BUILD_JOBS:-$(nproc)}"
TEST_JOBS="${SANITIZER_TEST_JOBS:-4}"
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"

# Configures (again, so changed options apply) and builds one sanitizer folder.
build() {
    folder="$1"; shift
    mkdir -p "$folder"
    cmake -S . -B "$folder" $GEN -DCMAKE_BUILD_TYPE=Debug -DSTARHARBOR_TEST_TIMEOUT=900 -DSTARHARBOR_TEST_DEBUG_INFO=ON "$@" >"$folder/configure.log" 2>&1 \
        || { cat "$folder/configure.log"; return 1; }
    cmake --build "$folder" --parallel "$JOBS" -- $( [ -n "$GEN" ] && echo "--quiet" )
}

# Runs the tests of one folder; sets PASSED, FAILED and FAILED_NAMES.
run() {
    folder="$1"; shift
    log="$TOP/$folder/sanitizer-tests.log"
    ( cd "$folder" && sh "$TOP/tools/netns-run.sh" xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure --parallel "$TEST_JOBS" "$@" ) >"$log" 2>&1
    total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    FAILED=$(sed -n 's/.*, \([0-9]*\) tests failed out of .*/\1/p' "$log" | tail -n 1)
    if [ -z "$total" ]; then
        total=0
        FAILED=1
        FAILED_NAMES="(no test ran; see $folder/sanitizer-tests.log)"
    else
        FAILED_NAMES=$(awk '/The following tests FAILED:/ { listing = 1; next } listing && / - / { print $3 }' "$log" \
            | tr '\n' ' ' | sed 's/ $//')
    fi
    PASSED=$((total - FAILED))
}

SUMMARY=""
STATUS=0

RUNS="${SANITIZER_RUNS:-asan tsan fuzz}"
case " $RUNS " in *" asan "*)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$TOP/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$TOP/tools/sanitizers/ubsan.supp"
if build build-asan -DSTARHARBOR_ASAN=ON -DSTARHARBOR_UBSAN=ON -DSTARHARBOR_TSAN=OFF "-DSTARHARBOR_TEST_FOLDERS=${ASAN_TEST_FOLDERS:-}"; then
    run build-asan "$@"
    SUMMARY="ASan+UBSan${ASAN_TEST_FOLDERS:+ (test folders $ASAN_TEST_FOLDERS)}: $PASSED passed, $FAILED failed${FAILED_NAMES:+ ($FAILED_NAMES)}"
    [ "$FAILED" -eq 0 ] || STATUS=1
else
    SUMMARY="ASan+UBSan: build failed"
    STATUS=1
fi
unset ASAN_OPTIONS LSAN_OPTIONS
;; esac

case " $RUNS " in *" tsan "*)
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$TOP/tools/sanitizers/tsan.supp"
if build build-tsan -DSTARHARBOR_ASAN=OFF -DSTARHARBOR_UBSAN=OFF -DSTARHARBOR_TSAN=ON "-DSTARHARBOR_TEST_FOLDERS=network;protocols;live;app;modules/logic"; then
    run build-tsan "$@"
    SUMMARY="${SUMMARY:+$SUMMARY; }TSan (network, protocol, live-device, application, logic module tests): $PASSED passed, $FAILED failed${FAILED_NAMES:+ ($FAILED_NAMES)}"
    [ "$FAILED" -eq 0 ] || STATUS=1
else
    SUMMARY="${SUMMARY:+$SUMMARY; }TSan: build failed"
    STATUS=1
fi
;; esac

case " $RUNS " in *" fuzz "*)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$TOP/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$TOP/tools/sanitizers/ubsan.supp"
FUZZ_SUMMARY=""
mkdir -p build-fuzz
if cmake -S . -B build-fuzz $GEN -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DSTARHARBOR_FUZZ=ON -DSTARHARBOR_TESTS=OFF -DSTARHARBOR_ASAN=ON -DSTARHARBOR_UBSAN=ON -DSTARHARBOR_TSAN=OFF \
        >build-fuzz/configure.log 2>&1 \
    && cmake --build build-fuzz --parallel "$JOBS" --target StarharborFuzzTargets -- $( [ -n "$GEN" ] && echo "--quiet" ); then
    for target in ${FUZZ_TARGETS:-$(cd fuzz/targets && ls Fuzz*.cpp | sed 's/\.cpp$//')}; do
        binary="$TOP/build-fuzz/fuzz/$target"
        log="$TOP/build-fuzz/$target.log"
        findings="$TOP/build-fuzz/findings/$target"
        rm -rf "$findings"
        mkdir -p "$findings" "$TOP/build-fuzz/corpus/$target"
        dictionary=""
        [ -f "fuzz/dictionaries/$target.dict" ] && dictionary="-dict=$TOP/fuzz/dictionaries/$target.dict"
        sh "$TOP/tools/netns-run.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" \
            -max_total_time="${FUZZ_SECONDS:-60}" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="$findings/" $dictionary "$TOP/build-fuzz/corpus/$target" "$TOP/fuzz/corpus/$target" >"$log" 2>&1
        result=$?
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
        found=$(ls "$findings" | wc -l)
        [ "$result" -eq 0 ] || [ "$found" -gt 0 ] || found=1
        FUZZ_SUMMARY="${FUZZ_SUMMARY:+$FUZZ_SUMMARY, }$target ${runs:-0} runs $found findings"
        [ "$found" -eq 0 ] || STATUS=1
    done
    SUMMARY="${SUMMARY:+$SUMMARY; }fuzz (${FUZZ_SECONDS:-60} s each): $FUZZ_SUMMARY"
else
    cat build-fuzz/configure.log
    SUMMARY="${SUMMARY:+$SUMMARY; }fuzz: build failed"
    STATUS=1
fi
;; esac

if [ "$STATUS" -eq 0 ]; then
    echo "run-sanitizers: PASSED - $SUMMARY"
else
    echo "run-sanitizers: FAILED - $SUMMARY"
fi
exit "$STATUS"
