# Figures from the timers' "key=value" lines; sourced by the bench scripts.

# median FILE KEY [every Nth value of KEY, from the first]
median() {
  tr ' ' '\n' <"$1" | awk -F= -v key="$2" -v step="${3:-1}" \
    '$1 == key && (n++ % step) == 0 {print $2}' | sort -g |
    awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
