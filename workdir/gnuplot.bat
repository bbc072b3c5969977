# Run by kalvex after a series (ExecuteGnuplot=1) as: /bin/sh gnuplot.bat
# Plots the data file that thermo.gnu names into a PNG next to it
# (temperat.png for temperat.dat). When a display is reachable and this
# gnuplot can open a window (gnuplot-qt or gnuplot-x11), it also shows the
# plot there until the window is closed; else it says where the PNG is.

# The data file's name: thermo.gnu begins plot "NAME" w l, or plot 'NAME' w l.
line=$(head -n 1 thermo.gnu | tr -d '\r')
case $line in
  "plot '"*) data=$(printf '%s\n' "$line" | sed "s/^plot '\(.*\)' w l.*/\1/; s/''/'/g") ;;
  *) data=$(printf '%s\n' "$line" | sed 's/^plot "\(.*\)" w l.*/\1/; s/\\\(.\)/\1/g') ;;
esac
file=${data##*/}
png=${data%"$file"}${file%.*}.png

# thermo.gnu ends with the palmtop's "wait", which gnuplot does not know. A
# flat series makes gnuplot warn of an empty range: that is no news.
plot() {  # the terminal's settings; what follows the plot
  grep -v '^wait' thermo.gnu | tr -d '\r' |
    gnuplot -e "set grid; set xlabel 'reading'; set ylabel 'temperature'; $1" - -e "$2" 2>&1 >/dev/null |
    grep -v '^Warning: empty [xy]2* range' >&2
}

plot "set terminal png size 800,480; set output '$(printf '%s\n' "$png" | sed "s/'/''/g")'"
window=
if [ -n "$DISPLAY$WAYLAND_DISPLAY" ]; then
  window=$(gnuplot -e 'set terminal' 2>&1 | awk '$1 == "qt" || $1 == "x11" { print $1; exit }')
fi
if [ -n "$window" ]; then
  plot "set terminal $window" 'pause mouse close'
else
  echo "gnuplot.bat: the plot is in $png"
fi
