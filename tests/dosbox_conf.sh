# Sourced by the scripts that run DOSBox: dosbox_conf CYCLES DRIVE_C [CAPTURES] writes the
# configuration they share to stdout (an S3 SVGA machine at a fixed speed, no sound, a window
# drawn without scaling, DRIVE_C mounted as C:), up to and including the [autoexec] header; the
# caller appends its commands.
dosbox_conf() {
    cat <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
captures=${3:-.}
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed $1
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
@echo off
mount c $2 > NUL
c:
CONF
}
