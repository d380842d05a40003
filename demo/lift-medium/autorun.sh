#!/bin/sh
# Starts the Pellomire menu from the root of this disc. A disc is often mounted
# without execute bits; then the program runs through the system's dynamic
# loader, which needs no execute bit on the program file.
cd "$(dirname "$0")" || exit 1

if [ ! -f ./pellomire ]; then
    echo "autorun.sh: no program pellomire in $(pwd)" >&2
    exit 1
fi
if [ -x ./pellomire ]; then
    exec ./pellomire "$@"
fi

# The loader the program itself asks for, when readelf can tell.
loaders=""
if command -v readelf >/dev/null 2>&1; then
    loaders=$(readelf -l ./pellomire 2>/dev/null |
        sed -n 's/.*Requesting program interpreter: \([^]]*\)].*/\1/p')
fi
# Otherwise the usual places of the loader for this machine's architecture.
case $(uname -m) in
    x86_64 | amd64) loaders="$loaders /lib64/ld-linux-x86-64.so.2 /lib/x86_64-linux-gnu/ld-linux-x86-64.so.2" ;;
    aarch64 | arm64) loaders="$loaders /lib/ld-linux-aarch64.so.1 /lib/aarch64-linux-gnu/ld-linux-aarch64.so.1" ;;
    armv7* | armv6* | armhf) loaders="$loaders /lib/ld-linux-armhf.so.3 /lib/arm-linux-gnueabihf/ld-linux-armhf.so.3" ;;
    i?86) loaders="$loaders /lib/ld-linux.so.2 /lib/i386-linux-gnu/ld-linux.so.2" ;;
    riscv64) loaders="$loaders /lib/ld-linux-riscv64-lp64d.so.1" ;;
    ppc64le) loaders="$loaders /lib64/ld64.so.2" ;;
    s390x) loaders="$loaders /lib/ld64.so.1" ;;
esac

for loader in $loaders; do
    if [ -x "$loader" ]; then
        exec "$loader" ./pellomire "$@"
    fi
done

echo "autorun.sh: cannot start $(pwd)/pellomire: it is not executable and no dynamic loader was found" >&2
exit 1
