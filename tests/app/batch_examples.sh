#!/usr/bin/env bash
# The worked examples of the batch-run documentation, run as written there.
# Usage: batch_examples.sh FOLDER_OF_ORBENZA_CLI
set -euo pipefail
export PATH="$1:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Example 1: a ring of 12 particles built from a table.
awk 'BEGIN {
  print "slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz"
  pi = atan2(0, -1)
  for (k = 1; k <= 12; k++) {
    a = 2 * pi * (k - 1) / 12
    printf "%d,1,1,1,5,10,15,%.17g,%.17g,0,%.17g,%.17g,0\n",
           k, 2 * cos(a), 2 * sin(a), -0.3 * sin(a), 0.3 * cos(a)
  }
}' > ring.csv
orbenza-cli import ring.csv -o ring.orbz --dt 0.001
orbenza-cli show ring.orbz > show.txt
grep -q '^Present      12 of 60 slots$' show.txt
grep -q '^AnnEnabled   false$' show.txt

# Example 2: run it and keep the final configuration and a trajectory.
orbenza-cli run ring.orbz -n 20000 -m taon -o ring-20000.orbz \
  --trajectory ring-path.csv --every 100 > summary.txt
grep -Eq '^20000 steps in .* 12 slots present, 0 annihilations$' summary.txt
[ "$(wc -l < ring-path.csv)" -eq $((2 + 12 * 201)) ]
version=$(orbenza-cli --version | cut -d ' ' -f 2)
[ "$(head -n 1 ring-path.csv)" = "# orbenza $version: formula=E mode=taon omit=none cool=off integrator=euler dt=0.001 steps=20000 source=ring.orbz sha256=$(sha256sum < ring.orbz | cut -d ' ' -f 1)" ]
[ "$(sed -n 2p ring-path.csv)" = "step,slot,x,y,z,ux,uy,uz" ]
# pandas reads it, the first line being a comment.
if /usr/bin/python3 -c "import pandas" 2> /dev/null; then
  [ "$(/usr/bin/python3 -c "import pandas; print(pandas.read_csv('ring-path.csv', comment='#').shape)")" = "(2412, 8)" ]
fi
[ "$(stat -c %s ring-20000.orbz)" -eq 6688 ]

# The final configuration as a table and back, unchanged.
orbenza-cli export ring-20000.orbz -o ring-20000.csv
orbenza-cli import ring-20000.csv -o again.orbz
cmp ring-20000.orbz again.orbz

# Example 3: plot the paths in the x-y plane.
if command -v gnuplot > /dev/null; then
  gnuplot -e "set datafile separator ','; set terminal png size 800,800; \
    set output 'ring-path.png'; set size ratio -1; \
    plot 'ring-path.csv' skip 1 using 3:4:2 with points pointtype 7 pointsize 0.5 \
    palette notitle"
  [ -s ring-path.png ]
fi
# Example 4: a picture, the frames of a run with trails, and a movie of them.
orbenza-cli render ring.orbz -o ring.png --size 480x360 --scale 70 --teta 1.2 --numbers
orbenza-cli run ring.orbz -n 6000 -m taon --frames ring-frames --every 50 \
  --size 480x360 --scale 70 --teta 1.2 --trails 120 --trail-every 50 > /dev/null
[ "$(ls ring-frames | wc -l)" -eq 121 ]
[ -s ring-frames/frame-000120.png ] && [ -s ring.png ]
if command -v ffmpeg > /dev/null; then
  ffmpeg -v error -framerate 25 -i ring-frames/frame-%06d.png -c:v libx264 -pix_fmt yuv420p ring.mp4
  [ -s ring.mp4 ]
fi

# Example 5: an extended XYZ trajectory, read with ASE where it is installed.
orbenza-cli run ring.orbz -n 2000 -m taon --trajectory ring.xyz --every 100 > /dev/null
[ "$(wc -l < ring.xyz)" -eq $((21 * 14)) ]
if /usr/bin/python3 -c "import ase" 2> /dev/null; then
  [ "$(/usr/bin/python3 -c "from ase.io import read; print(len(read('ring.xyz', index=':')))")" = 21 ]
  /usr/bin/python3 -c "from ase.io import read; a = read('ring.xyz'); print(a.get_velocities()[0], a.info['formula'])" > ase.txt
  grep -q ' E$' ase.txt && ! grep -q '^\[0\. 0\. 0\.\]' ase.txt
fi

# Example 6: the PES law between gravons of opposite parity, its equilibria
# and its plot.
orbenza-cli law -f PES -m gravon --parity opposite --from 0.8 --to 1.4 \
  --points 601 -o pes-law.csv
[ "$(head -n 1 pes-law.csv)" = "# orbenza $version: formula=PES mode=gravon omit=none" ]
[ "$(sed -n 2p pes-law.csv)" = "r,interaction,potential" ]
[ "$(wc -l < pes-law.csv)" -eq 603 ]
orbenza-cli law -f PES -m gravon --parity opposite --from 0.8 --to 1.4 \
  --points 601 --zeros > zeros.csv
[ "$(tail -n +2 zeros.csv)" = "$(printf 'r,kind\n0.99648701255794668225,stable\n1.2118417480247435714,unstable')" ]

# Example 7: the energy of a run, and of one file.
orbenza-cli run ring.orbz -n 2000 -m taon --diagnostics ring-energy.csv --every 10 > /dev/null
[ "$(sed -n 2p ring-energy.csv)" = "# energy conserved: yes" ]
[ "$(sed -n 3p ring-energy.csv)" = "step,time,kinetic,potential,total,relative_error,px,py,pz,lx,ly,lz,cx,cy,cz,min_distance,present" ]
[ "$(wc -l < ring-energy.csv)" -eq $((3 + 201)) ]
orbenza-cli show ring.orbz --energies -m taon | grep -q '^Conserved    yes$'

if command -v gnuplot > /dev/null; then
  gnuplot -e "set datafile separator ','; set terminal png size 800,500; \
    set output 'pes-law.png'; set xlabel 'r'; set yrange [-6:6]; set grid; \
    plot 'pes-law.csv' skip 1 using 1:2 with lines title 'interaction', \
    '' skip 1 using 1:3 with lines title 'potential U'"
  [ -s pes-law.png ]
  gnuplot -e "set datafile separator ','; set terminal png size 800,500; \
    set output 'ring-energy.png'; set xlabel 'time'; \
    plot 'ring-energy.csv' skip 2 using 2:6 with lines title 'relative energy error'"
  [ -s ring-energy.png ]
fi
echo "examples passed"
