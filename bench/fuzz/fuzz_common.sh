# Shared by the fuzzer scripts (sourced, not run): the compiler, the instrumented sound library, and the run itself.

# clang and its libFuzzer runtime are only needed here, not by the build or the tests.
ensure_clang() {
  if ! command -v clang++ >/dev/null ||
     ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; then
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
  fi
}

# Builds the sound library from the Debian source of the installed version, with AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzzer's coverage, into <folder>/lib (once). The source comes through apt from
# the machine's own Debian archives, read from its binary package lists and asked for as source lists in a private
# folder, so the machine's apt set-up is left as it was.
build_instrumented_mikmod() {
  local folder=$1
  [ -f "$folder/lib/libmikmod.so.3" ] && return 0
  local apt=$folder/apt version
  version=$(dpkg-query -W -f='${source:Version}' libmikmod3)
  mkdir -p "$apt/lists/partial" "$apt/parts" "$folder/download"
  : >"$apt/sources.list"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
  done
  local apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                  -o "Dir::State::Lists=$apt/lists")
  apt-get "${apt_opts[@]}" update -qq
  (cd "$folder/download" && apt-get "${apt_opts[@]}" source -qq --download-only "libmikmod=$version")
  rm -rf "$folder/src"
  dpkg-source --no-check -x "$folder/download/libmikmod_$version.dsc" "$folder/src" >/dev/null
  local flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
  flags+=" -fsanitize=fuzzer-no-link"
  # Only the library's software mixer is wanted: the device brings its own output driver.
  (cd "$folder/src" && CC=clang CFLAGS="$flags" LDFLAGS="-fsanitize=address,undefined" \
     ./configure -q --prefix="$folder" --disable-alldrv --disable-static >/dev/null &&
   make -s -j2 >/dev/null 2>&1 && make -s install >/dev/null)
}

# run_fuzzer <fuzzer> <seconds> <build folder> <dictionary>: runs it on <build folder>/corpus and /seeds, writes
# findings to <build folder>/findings and the whole log to <build folder>/last_run.log; returns the fuzzer's status.
run_fuzzer() {
  local fuzzer=$1 seconds=$2 build_dir=$3 dict=$4 status
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1
  set +e
  (cd "$build_dir" && "./$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -dict="$dict" -artifact_prefix="$build_dir/findings/" "$build_dir/corpus" "$build_dir/seeds" 2>&1) |
    tee "$build_dir/last_run.log" | grep -vE '^#[0-9]+\s+(NEW|REDUCE)'
  status=${PIPESTATUS[0]}
  set -e
  echo "findings: $(ls "$build_dir/findings" | wc -l) file(s) in $build_dir/findings"
  return "$status"
}
