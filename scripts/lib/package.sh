# Sourced by the packaging scripts.

# Copies into FOLDER the licence of each Debian package named, as Debian
# states it (PACKAGE.txt), and the licence texts those statements refer to.
copy_licenses() { # folder, package...
    local folder=$1 package text
    shift
    mkdir -p "$folder"
    for package in "$@"; do
        cp "/usr/share/doc/$package/copyright" "$folder/$package.txt"
    done
    for text in $(grep -oh '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' \
                      "$folder"/*.txt | sort -u); do
        if [[ -f "$text" ]]; then cp "$text" "$folder/$(basename "$text").txt"; fi
    done
}

# The path of the package a build folder makes, by the project version that
# build was configured with: dist/Accolix-VERSION-SUFFIX.
package_of() { # build folder, suffix
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
    [[ -n "$version" ]] || { echo "No project version in $1/CMakeCache.txt" >&2; return 1; }
    echo "dist/Accolix-$version-$2"
}
