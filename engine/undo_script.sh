#!/bin/sh
# Kalvimbra : annulation du renommage des fichiers de ce dossier.
# (These first lines are ASCII: a shell that cannot read this script refuses before the rest.)
if [ -n "${ZSH_VERSION-}" ]; then
    emulate sh
fi
autre_shell() {
    printf '%s : lancez ce script avec sh (\302\253 sh "Annuler renommage.sh" \302\273). Aucun fichier n'\''a \303\251t\303\251 renomm\303\251.\n' "$1" >&2
    exit 1
}
if ! test / -ef / 2>/dev/null; then
    autre_shell 'Ce shell ne sait pas comparer deux noms de fichier (test -ef)'
fi
if [ -n "${YASH_VERSION-}" ]; then
    case ${LC_ALL:-${LC_CTYPE:-${LANG-}}} in
    *[Uu][Tt][Ff]-8 | *[Uu][Tt][Ff]8) ;;
    *) autre_shell 'yash ne lit ce script que dans une langue en UTF-8' ;;
    esac
    case $0 in
    */*) ;;
    *) autre_shell 'yash doit recevoir le chemin de ce script' ;;
    esac
    iconv -f UTF-8 -t UTF-8 <"$0" >/dev/null 2>&1 ||
        autre_shell 'yash perd les octets des noms qui ne sont pas en UTF-8'
fi
# Chaque ligne « renomme » qui suit ce programme enregistre un renommage avant qu'il ait lieu.
# Le programme les lit comme des données, sans les exécuter, et rend à chaque fichier son
# ancien nom, du dernier renommé au premier, seulement si cet ancien nom est libre : il ne
# remplace jamais rien et ne retire que le nom qu'il vient de libérer. Il n'agit que dans le
# dossier qui le contient, et seul : il tient le même verrou que Kalvimbra.
nl='
'
refuse() {
    printf '%s\n' "Ce script n'agit que dans le dossier qui le contient : lancez le fichier « Annuler renommage.sh » de ce dossier lui-même, pas un lien vers lui. Aucun fichier n'a été renommé." >&2
    exit 1
}
script=$0
case $script in
*/*) dossier=${script%/*}/ ;;
*) dossier=./ ;;
esac
case $dossier in
/* | ./*) ;;
*) dossier=./$dossier ;;
esac
nom_script=${script##*/}
case $script in
/*) ;;
*)
    origine=$(pwd -P && echo .) || refuse
    script=${origine%"$nl."}/$script
    ;;
esac
# Lu sur l'entrée standard, $0 nomme le shell lui-même : seul un fichier de ce nom est ce script.
[ "$nom_script" = 'Annuler renommage.sh' ] || refuse
[ -L "$script" ] && refuse
cd -P -- "$dossier" || refuse
if [ ! -f "./$nom_script" ] || [ -L "./$nom_script" ] || ! [ "$script" -ef "./$nom_script" ]; then
    refuse
fi
# Un renommage ou une annulation de ce dossier tient ce fichier sous flock ; là où la commande
# flock manque, le dossier « Annuler renommage.verrou », que Kalvimbra respecte aussi.
verrou='Annuler renommage.verrou'
occupe() {
    printf '%s\n' "Un renommage ou une annulation est en cours dans ce dossier : il tient le fichier « $nom_script » (ou le dossier « $verrou » existe ; s'il reste d'une annulation arrêtée, retirez-le). Aucun fichier n'a été renommé ; relancez ce script quand il sera terminé." >&2
    exit 1
}
[ -d "./$verrou" ] && occupe
exec 9<"./$nom_script" || refuse
if command -v flock >/dev/null 2>&1; then
    # Le verrou tient à la description de fichier ouverte, que partagent les descripteurs 8 et 9 :
    # il reste au shell après la fin de flock (ksh ferme le 9 pour les commandes qu'il lance).
    flock -n -x 8 8<&9 || occupe
else
    mkdir "./$verrou" 2>/dev/null || occupe
    trap 'rmdir "./$verrou" 2>/dev/null' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
fi
# Ce que ce script a lu : les fichiers d'annulation ne sont retirés à la fin que s'ils sont
# toujours ceux-là.
empreinte() {
    { cksum <"./$nom_script" && cksum <'./Annuler renommage.bat'; } 2>/dev/null
}
lue=$(empreinte)
echo Kalvimbra
echo ---------
printf '%s\n' 'Vous allez annuler le renommage des fichiers.'
printf '%s' 'Appuyez sur Entrée pour continuer (Ctrl+C pour abandonner)... '
read -r _ || :
libre() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
# GNU mv à partir de la version 9 renomme sans remplacer en un seul appel (renameat2 avec
# RENAME_NOREPLACE) : rien ne peut se glisser entre la vérification et le renommage.
case $(mv --version 2>/dev/null) in
"mv (GNU coreutils) 9"* | "mv (GNU coreutils) "[1-9][0-9]*) mv_atomique=1 ;;
*) mv_atomique= ;;
esac
# Renomme $1 en $2 sans jamais remplacer ni retirer un nom que ce script n'a pas libéré : avec
# GNU mv, un seul renommage qui échoue si le nom est pris ; sinon un lien physique (qui échoue
# aussi si le nom est pris), puis le nom $1 retiré aussitôt, s'il porte toujours ce fichier ;
# là où le système de fichiers n'a pas de liens, « mv -n ». Un dossier apparu au nom $2
# entre-temps recevrait le fichier : il est repris.
deplace() {
    if [ -n "$mv_atomique" ]; then
        mv -n -T -- "$1" "$2" 2>/dev/null && libre "$1"
        return
    fi
    if [ ! -L "$1" ] && ln -- "$1" "$2" 2>/dev/null; then
        if [ "$1" -ef "$2" ]; then
            rm -f -- "$1"
            return
        fi
        [ "$2/$1" -ef "$1" ] && rm -f -- "$2/$1"
        return 1
    fi
    libre "$2" || return 1
    mv -n -- "$1" "$2" || return 1
    if [ -d "$2" ] && [ -e "$2/$1" ] && libre "$1"; then
        mv -n -- "$2/$1" "$1"
        return 1
    fi
    libre "$1"
}
total() {
    total_fichiers=$1
    lignes=$(($1 + $2))
}
interrompu() {
    complet=
    printf '%s\n' "Le renommage s'était arrêté avant la fin : les fichiers renommés jusque-là reprennent leur nom."
}
# La ligne lue, encore utile pour une annulation suivante : elle reste dans ce script.
garde() {
    printf '%s\n' "$1 ${ligne#* }" >&3
    gardees=$((gardees + 1))
}
# Un fichier qui n'a pas pu reprendre son nom : ce qui est dit, et la cause, pour le conseil de
# la fin.
echec() {
    if libre "$2"; then
        printf 'Le fichier %s n'\''a pas pu reprendre le nom %s.\n' "$1" "$2"
        if [ -w . ]; then
            autre=1
        else
            refus=1
        fi
    else
        printf 'Le nom %s est déjà pris : le fichier %s garde son nom.\n' "$2" "$1"
        pris=1
    fi
    garde renomme
    statut=1
}
# Une réservation enregistrée : le fichier vide que le renommage a créé au nouveau nom avant d'y
# mettre la photo. Si la photo porte encore son ancien nom, elle n'a jamais bougé : la réservation
# est retirée. Rien d'autre n'est jamais supprimé.
libere() {
    if [ -f "$1" ] && [ ! -L "$1" ] && [ ! -s "$1" ] && ! libre "$2" && ! [ "$1" -ef "$2" ]; then
        rm -f -- "$1" && return
        printf 'La réservation vide %s n'\''a pas pu être retirée.\n' "$1"
        if [ -w . ]; then
            autre=1
        else
            refus=1
        fi
        statut=1
    fi
    garde reserve
}
restaure() {
    if libre "$1"; then
        if libre "$2"; then
            printf 'Le fichier %s est introuvable : il ne reprend pas le nom %s.\n' "$1" "$2"
            garde renomme
            manquant=1
        else
            printf 'Le fichier %s est introuvable, et le nom %s est pris : si c'\''est ce fichier, il a déjà repris son nom.\n' "$1" "$2"
            repris=1
        fi
        statut=1
    elif [ "$1" -ef "$2" ] && [ ! -L "$1" ] && [ ! -L "$2" ]; then
        # Les deux noms sur le même fichier : une annulation arrêtée entre son lien et sa fin.
        rm -f -- "$1" || echec "$1" "$2"
    elif ! libre "$2"; then
        printf 'Le nom %s est déjà pris : le fichier %s garde son nom.\n' "$2" "$1"
        garde renomme
        pris=1
        statut=1
    elif ! deplace "$1" "$2"; then
        echec "$1" "$2"
    fi
    compte=$((compte + 1))
    if [ $((compte % 1000)) -eq 0 ]; then
        printf '%s fichiers traités sur %s.\n' "$compte" "$total_fichiers"
    fi
}
# Un renommage qui n'a peut-être pas eu lieu : le dernier enregistré d'un renommage arrêté avant
# la fin (l'arrêt a pu venir entre son enregistrement et le renommage), ou un renommage dont la
# réservation est enregistrée. La photo porte alors encore son ancien nom.
en_cours() {
    if libre "$1" && ! libre "$2"; then
        compte=$((compte + 1))
        return
    fi
    restaure "$1" "$2"
}
fin() { lu=1; }
# Après une annulation incomplète, ce script ne garde que les lignes encore utiles (dans leur
# ordre), pour qu'une annulation suivante finisse le travail ; il est remplacé d'un coup, et
# seulement s'il est toujours celui qui a été lu et qu'une ligne au moins est devenue inutile.
reduit() {
    [ "$gardees" -lt "$lignes" ] || return
    nouveau_script=$(mktemp "./.Annuler renommage.XXXXXX" 2>/dev/null) || return
    if {
        LC_ALL=C awk '{ print } $0 == "# --- renommages ---" { exit }' "./$nom_script" &&
            LC_ALL=C awk '/^reserve / { print; next } { l[++n] = $0 }
                END { for (i = n; i > 0; i--) print l[i] }' "$reste" &&
            if [ -n "$complet" ]; then echo termine; fi
    } >"$nouveau_script" && chmod 755 "$nouveau_script" && [ "$(empreinte)" = "$lue" ] &&
        mv -f -- "$nouveau_script" "./$nom_script"; then
        return
    fi
    rm -f -- "$nouveau_script"
}
conseil() {
    printf '%s' "Certains fichiers n'ont pas repris leur nom."
    if [ -n "$pris" ]; then
        printf '%s' " Libérez les noms déjà pris, puis relancez ce script, qui est conservé."
    fi
    if [ -n "$manquant" ]; then
        printf '%s' " Les fichiers introuvables ont été supprimés ou déplacés depuis le renommage : remettez-les sous le nom indiqué pour qu'une nouvelle annulation leur rende le leur."
    fi
    if [ -n "$repris" ]; then
        printf '%s' " Les fichiers introuvables dont l'ancien nom est pris l'ont sans doute déjà repris (une annulation arrêtée en route) ; sinon, ils ont été supprimés ou déplacés depuis le renommage, et aucune annulation ne peut le leur rendre."
    fi
    if [ -n "$refus" ]; then
        printf '%s' " Le dossier refuse les modifications (système de fichiers en lecture seule, ou droit d'écriture refusé) : relancez ce script quand il les acceptera."
    fi
    if [ -n "$autre" ]; then
        printf '%s' " Voyez les messages ci-dessus, puis relancez ce script, qui est conservé."
    fi
    printf '\n'
}
# Les enregistrements de ce fichier, chacun sur une ligne : d'abord les réservations, puis les
# renommages du dernier au premier ; « oublie » retire le renommage enregistré juste avant.
reste=$(mktemp 2>/dev/null) || reste=
LC_ALL=C awk -v q="'" '
    debut && index($0, "renomme " q) == 1 { n++; r[n] = substr($0, 9); next }
    debut && index($0, "reserve " q) == 1 { m++; p[m] = substr($0, 9); reserve[p[m]] = 1; next }
    debut && $0 == "oublie" { if (n > 0) n--; next }
    debut && $0 == "termine" { complet = 1; next }
    $0 == "# --- renommages ---" { debut = 1 }
    END {
        if (!debut) exit 1
        print "total " n + 0, m + 0
        if (!complet) print "interrompu"
        for (i = 1; i <= m; i++) print "libere " p[i]
        for (i = n; i > 0; i--)
            print ((i == n && !complet) || (r[i] in reserve) ? "en_cours " : "restaure ") r[i]
        print "fin"
    }' "./$nom_script" | (
    statut=0 compte=0 total_fichiers=0 lignes=0 gardees=0 lu=0 complet=1 pris='' manquant='' repris='' refus='' autre=
    exec 3>"${reste:-/dev/null}"
    while IFS= read -r ligne; do
        eval "$ligne"
    done
    exec 3>&-
    if [ "$lu" != 1 ]; then
        printf '%s\n' "Impossible de lire les renommages enregistrés dans ce script."
        exit 1
    fi
    if [ "$statut" -eq 0 ]; then
        if [ "$(empreinte)" = "$lue" ]; then
            rm -f -- 'Annuler renommage.sh' 'Annuler renommage.bat'
            printf '%s\n' 'Les fichiers ont repris leur nom.'
        else
            printf '%s\n' "Les fichiers ont repris leur nom. Les fichiers d'annulation ont changé pendant ce script : ils sont conservés."
        fi
        exit 0
    fi
    [ -n "$reste" ] && reduit
    conseil
    exit 1
)
statut=$?
[ -n "$reste" ] && rm -f -- "$reste"
exit "$statut"
# --- renommages ---
