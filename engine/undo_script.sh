#!/bin/sh
# Kalvimbra : annulation du renommage des fichiers de ce dossier.
# Chaque ligne « renomme » qui suit ce programme enregistre un renommage avant qu'il ait lieu.
# Le programme les lit comme des données, sans les exécuter, et rend à chaque fichier son
# ancien nom, du dernier renommé au premier, seulement si cet ancien nom est libre : il ne
# remplace jamais rien. Il n'agit que dans le dossier qui le contient.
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
[ -f "./$nom_script" ] && [ ! -L "./$nom_script" ] && [ "$script" -ef "./$nom_script" ] || refuse
echo Kalvimbra
echo ---------
printf '%s\n' 'Vous allez annuler le renommage des fichiers.'
printf '%s' 'Appuyez sur Entrée pour continuer (Ctrl+C pour abandonner)... '
read -r reponse || :
libre() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
# Renomme $1 en $2 sans jamais remplacer : un lien physique échoue si le nom est pris ; là où le
# système de fichiers n'en a pas, « mv -n ». Après un lien, le nom $1 reste à retirer (issue=lie) :
# ces noms sont retirés par lots, un seul rm pour cent fichiers. Un dossier apparu au nom $2
# entre-temps recevrait le fichier : il est repris.
deplace() {
    if [ ! -L "$1" ] && ln -- "$1" "$2" 2>/dev/null; then
        if [ "$1" -ef "$2" ]; then
            issue=lie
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
total() { total_fichiers=$1; }
interrompu() {
    printf '%s\n' "Le renommage s'était arrêté avant la fin : les fichiers renommés jusque-là reprennent leur nom."
}
# Une réservation enregistrée : le fichier vide que le renommage a créé au nouveau nom avant d'y
# mettre la photo. Si la photo porte encore son ancien nom, elle n'a jamais bougé : la réservation
# est retirée. Rien d'autre n'est jamais supprimé.
libere() {
    if [ -f "$1" ] && [ ! -L "$1" ] && [ ! -s "$1" ] && ! libre "$2" && ! [ "$1" -ef "$2" ]; then
        rm -f -- "$1" || statut=1
    fi
}
# Un nom encore pris peut l'être par un lien qui attend d'être retiré (issue=attente) : la
# boucle retire alors les liens en attente et reprend ce fichier.
restaure() {
    nouveau=$1
    if libre "$1"; then
        if libre "$2"; then
            printf 'Le fichier %s est introuvable : il ne reprend pas le nom %s.\n' "$1" "$2"
            statut=1
        elif [ "$en_attente" -gt 0 ]; then
            issue=attente
            return
        fi
    elif [ "$1" -ef "$2" ] && [ ! -L "$1" ] && [ ! -L "$2" ]; then
        # Les deux noms sur le même fichier : une annulation arrêtée entre son lien et sa fin.
        issue=lie
    elif ! libre "$2"; then
        if [ "$en_attente" -gt 0 ]; then
            issue=attente
            return
        fi
        printf 'Le nom %s est déjà pris : le fichier %s garde son nom.\n' "$2" "$1"
        statut=1
    elif ! deplace "$1" "$2"; then
        if libre "$2"; then
            printf 'Le fichier %s n'\''a pas pu reprendre le nom %s.\n' "$1" "$2"
        else
            printf 'Le nom %s est déjà pris : le fichier %s garde son nom.\n' "$2" "$1"
        fi
        statut=1
    fi
    compte=$((compte + 1))
    if [ $((compte % 1000)) -eq 0 ]; then
        printf '%s fichiers traités sur %s.\n' "$compte" "$total_fichiers"
    fi
}
fin() { lu=1; }
# Les enregistrements de ce fichier, chacun sur une ligne : d'abord les réservations, puis les
# renommages du dernier au premier ; « oublie » retire le renommage enregistré juste avant.
LC_ALL=C awk -v q="'" '
    debut && index($0, "renomme " q) == 1 { n++; r[n] = substr($0, 9); next }
    debut && index($0, "reserve " q) == 1 { m++; p[m] = substr($0, 9); next }
    debut && $0 == "oublie" { if (n > 0) n--; next }
    debut && $0 == "termine" { complet = 1; next }
    $0 == "# --- renommages ---" { debut = 1 }
    END {
        if (!debut) exit 1
        print "total " n + 0
        if (!complet) print "interrompu"
        for (i = 1; i <= m; i++) print "libere " p[i]
        for (i = n; i > 0; i--) print "restaure " r[i]
        print "fin"
    }' "./$nom_script" | {
    statut=0 compte=0 total_fichiers=0 lu=0
    set --
    while IFS= read -r ligne; do
        en_attente=$# issue=
        eval "$ligne"
        if [ "$issue" = attente ]; then
            rm -f -- "$@" || statut=1
            set --
            en_attente=0 issue=
            eval "$ligne"
        fi
        if [ "$issue" = lie ]; then
            set -- "$@" "$nouveau"
            if [ "$#" -ge 100 ]; then
                rm -f -- "$@" || statut=1
                set --
            fi
        fi
    done
    if [ "$#" -gt 0 ]; then
        rm -f -- "$@" || statut=1
    fi
    if [ "$lu" != 1 ]; then
        printf '%s\n' "Impossible de lire les renommages enregistrés dans ce script."
        statut=1
    fi
    exit "$statut"
}
statut=$?
if [ "$statut" -eq 0 ]; then
    rm -f -- 'Annuler renommage.sh' 'Annuler renommage.bat'
    printf '%s\n' 'Les fichiers ont repris leur nom.'
else
    printf '%s\n' "Certains fichiers n'ont pas repris leur nom : libérez ces noms puis relancez ce script, qui est conservé."
fi
exit "$statut"
# --- renommages ---
