#!/usr/bin/env bash
# Checks that a fresh machine set up by scripts/install-deps.sh has every program the build and
# the tests call (scripts/programs.tsv), so a program that only happens to be on this machine
# cannot keep CI green:
#   1. every program the CMake files find or the tests look for has a line in programs.tsv;
#   2. each program is there, and the file it runs belongs to the package its line names or to
#      a package that one depends on;
#   3. that package is installed by scripts/install-deps.sh, or is Essential.
# Exit status 0 when all hold; each fault is printed with what to do.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
table="$root/scripts/programs.tsv"
faults=0
fault() { echo "check-programs: $*"; faults=$((faults + 1)); }

declare -A package_of=()
while IFS=$'\t' read -r program package _; do
  [[ -z "$program" || "$program" == \#* ]] && continue
  package_of[$program]=$package
done <"$table"

# 1. The programs named in the CMake files and the tests.
named=$(
  {
    grep -rhoE 'find_program\( *[A-Za-z0-9_]+ +[A-Za-z0-9_.+-]+' "$root/CMakeLists.txt" "$root/cmake" \
      --include='*.cmake' --include=CMakeLists.txt "$root"/*/CMakeLists.txt 2>/dev/null |
      sed -E 's/find_program\( *[A-Za-z0-9_]+ +//'
    grep -rhoE 'command -v [A-Za-z0-9_.+-]+|exec[lv]p?\("[A-Za-z0-9_.+-]+"' "$root/tests" 2>/dev/null |
      sed -E 's/command -v //; s/exec[lv]p?\("//; s/"$//'
  } | sort -u
)
for program in $named; do
  [[ -n "${package_of[$program]:-}" ]] ||
    fault "$program is called but has no line in scripts/programs.tsv (add it with its package)"
done

# The installed packages: status, dependencies, what they provide, whether Essential.
declare -A installed=() depends=() essential=() providers=()
# (Each field starts with "=": read would merge empty fields between tabs.)
while IFS=$'\t' read -r pkg status deps provides ess; do
  status=${status#=} deps=${deps#=} provides=${provides#=} ess=${ess#=}
  [[ "$status" == "install ok installed" ]] || continue
  installed[$pkg]=1
  depends[$pkg]=$deps
  [[ "$ess" == yes ]] && essential[$pkg]=1
  IFS=',' read -ra list <<<"$provides"
  for v in "${list[@]}"; do
    v=${v%%(*}; v=${v// /}
    [[ -n "$v" ]] && providers[$v]+=" $pkg"
  done
done < <(dpkg-query -W -f='${Package}\t=${Status}\t=${Depends}, ${Pre-Depends}\t=${Provides}\t=${Essential}\n')

# The installed packages that PKG brings: itself and its dependencies, all the way down.
closure() {
  local -A seen=()
  local queue=("$1") pkg dep alt
  while ((${#queue[@]})); do
    pkg=${queue[0]}
    queue=("${queue[@]:1}")
    [[ -n "${seen[$pkg]:-}" ]] && continue
    seen[$pkg]=1
    IFS=',' read -ra groups <<<"${depends[$pkg]:-}"
    for dep in "${groups[@]}"; do
      IFS='|' read -ra alts <<<"$dep"
      for alt in "${alts[@]}"; do
        alt=${alt%%(*}; alt=${alt%%:*}; alt=${alt// /}
        [[ -z "$alt" ]] && continue
        if [[ -n "${installed[$alt]:-}" ]]; then queue+=("$alt"); fi
        for p in ${providers[$alt]:-}; do queue+=("$p"); done
      done
    done
  done
  echo "${!seen[@]}"
}

# The package that holds a file, under either name of a merged /usr.
owner() {
  local path=$1 other out
  if [[ "$path" == /usr/* ]]; then other=${path#/usr}; else other=/usr$path; fi
  out=$({ dpkg -S "$path" || dpkg -S "$other"; } 2>/dev/null | grep -v '^diversion ' | head -n1)
  [[ -n "$out" ]] || return 1
  out=${out%%:*}
  echo "${out%%,*}"
}

mapfile -t script_packages < <(bash "$root/scripts/install-deps.sh" --list)
declare -A by_script=()
for p in "${script_packages[@]}"; do by_script[$p]=1; done

# 2 and 3: each line of the table.
for program in $(printf '%s\n' "${!package_of[@]}" | sort); do
  package=${package_of[$program]}
  if [[ -z "${by_script[$package]:-}" && -z "${essential[$package]:-}" ]]; then
    fault "$program: its package $package is not installed by scripts/install-deps.sh (add it there)"
    continue
  fi
  # Looked for where packages put programs, as on a fresh machine: a shim or a program of
  # one's own earlier on PATH (/usr/local, ~/.pyenv) would hide what the package brings.
  path=$(PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games command -v "$program") || {
    fault "$program is missing (package $package): run scripts/install-deps.sh"
    continue
  }
  found=""
  for candidate in "$path" "$(readlink -f "$path")"; do
    if o=$(owner "$candidate"); then found=$o; break; fi
  done
  if [[ -z "$found" ]]; then
    fault "$program ($path) belongs to no Debian package: install it from $package"
    continue
  fi
  if ! tr ' ' '\n' <<<"$(closure "$package")" | grep -qx "$found"; then
    fault "$program comes from $found, which $package does not bring: name $found in scripts/programs.tsv and scripts/install-deps.sh"
  fi
done

if ((faults)); then
  echo "check-programs: $faults fault(s)"
  exit 1
fi
echo "check-programs: ${#package_of[@]} programs, each from a package scripts/install-deps.sh installs"
