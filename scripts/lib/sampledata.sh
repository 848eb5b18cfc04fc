# Sourced by the checks and screenshot scenes that run the program on sample data.
#
#   . scripts/lib/sampledata.sh
#   sd_fresh_home DIR            # exports HOME and the XDG folders under DIR, address book empty
#   sd_card UID "Given Family" YYYY-MM-DD [PHOTO.png [LINE]]  # one vCard in the default address
#                                # book, with a picture and one more property line if given
#   sd_setting KEY VALUE         # one line under [General] of the settings file

sd_fresh_home() {
    local home="$1"
    export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
    export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    mkdir -p "$XDG_DATA_HOME/contacts" "$XDG_CONFIG_HOME/Quillmere" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

sd_card() {
    local uid="$1" name="$2" bday="$3" photo="${4:-}" extra="${5:-}"
    local family="${name#* }" given="${name%% *}"
    {
        printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\nN:%s;%s;;;\r\nBDAY:%s\r\n' \
            "$uid" "$name" "$family" "$given" "$bday"
        if [ -n "$photo" ]; then
            printf 'PHOTO;ENCODING=b;TYPE=PNG:%s\r\n' "$(base64 -w 0 "$photo")"
        fi
        [ -z "$extra" ] || printf '%s\r\n' "$extra"
        printf 'END:VCARD\r\n'
    } >"$XDG_DATA_HOME/contacts/$uid.vcf"
}

sd_setting() {
    local file="$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"
    [ -f "$file" ] || printf '[General]\n' >"$file"
    printf '%s=%s\n' "$1" "$2" >>"$file"
}
