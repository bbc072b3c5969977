# Run by kalvex after a series (ExecuteGnuplot=1) as: /bin/sh gnuplot.bat
# Plots the series that thermo.gnu names into temperat.png next to it.
# kalvex's script ends with the palmtop's "wait", which gnuplot does not know.
grep -v '^wait' thermo.gnu | tr -d '\r' |
  gnuplot -e "set terminal png size 800,480; set output 'temperat.png'; set grid; set xlabel 'reading'; set ylabel 'temperature'" -
