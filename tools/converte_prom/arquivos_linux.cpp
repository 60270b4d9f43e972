// converte_prom's Linux half (memfd, renameat2, /proc, file attributes and ACLs): its entry
// point (main), which stands in for a closed standard stream and removes the temporary file
// on a signal, and the operations of arquivos.h over descriptors, fstat and rename. The order
// in which an output is opened, checked, replaced and removed is saida.cpp's.
#include "tools/converte_prom/arquivos.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include "tools/converte_prom/codificacao.h"
#include "tools/converte_prom/saida.h"

const bool BARRA_ESCAPADA = true;
const char AJUDA_DO_SISTEMA[] = "";

// The output. aberto is the descriptor that abre_para_gravar opened, until it is taken or
// closed; checado what it was when it was checked; magico: reached through a link of /proc.
// final is the name that the temporary file becomes or replaces, taking modofinal after its
// last byte.
static int aberto = -1;
static bool magico;
static struct stat checado;
static char final[PATH_MAX];
static mode_t modofinal;

// The replaced file's access ACL, as the system keeps it, which its replacement takes; 0
// bytes: none. Only the ACL goes over, no other extended attribute.
static const char ACL[] = "system.posix_acl_access";
static char acl[65536];
static ssize_t tamanhoacl;

// The temporary file, which a signal handler removes: temporario_existe is changed only
// while those signals are blocked.
static char temporario[PATH_MAX];
static volatile sig_atomic_t temporario_existe;
// Every signal whose default ends a sound process; those of a broken one (SIGSEGV, SIGABRT...)
// are left alone, so that a sanitizer's report stays intact. SIGXFSZ is ignored instead.
static const int SINAIS[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGUSR1,
                             SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};

// What the standard streams were once the process was prepared, read once: their
// identities are compared with every file, and a stream read again could fail where it did
// not at first. lidos: bit d set when descriptor d gave its record.
static struct stat padroes[3];
static unsigned lidos;

// A name as a cause shows it (codificacao.h).
static char mostrado[TAMANHO_NOME_MOSTRADO];

static const char *mostra(const char *nome) {
  escapa_nome(nome, BARRA_ESCAPADA, mostrado, sizeof mostrado);
  return mostrado;
}

// --- causes ------------------------------------------------------------------------------

// The cause of errno on nome (NULL: a descriptor, nothing to look at): a name that runs
// through a file where a folder should be names that part.
static void causa_sistema(int erro, const char *nome, bool gravando, porque *p) {
  if (erro == ENOTDIR && nome && por_arquivo(nome, p)) return;
  causa_errno(erro, alvo_visto(nome, gravando), p->texto, sizeof p->texto);
}

static void causa_simples(int erro, porque *p) { causa_errno(erro, ALVO_ARQUIVO, p->texto, sizeof p->texto); }

void causa_da_leitura(porque *p) { causa_sistema(errno, NULL, false, p); }
void causa_da_gravacao(porque *p) { causa_sistema(errno, NULL, true, p); }

int ve_nome(const char *nome) {
  struct stat info;
  if (stat(nome, &info) != 0) return errno == ENOENT || errno == ENOTDIR ? NOME_AUSENTE : NOME_ILEGIVEL;
  if (S_ISDIR(info.st_mode)) return NOME_PASTA;
  return S_ISREG(info.st_mode) && !(info.st_mode & 0222) ? NOME_SO_LEITURA : NOME_ARQUIVO;
}

// --- the process -------------------------------------------------------------------------

// Signals that would end the process are held off while the temporary file is made,
// renamed or removed, so that the handler never sees it half done.
static void segura_sinais(bool segura) {
  sigset_t conjunto;
  sigemptyset(&conjunto);
  for (int sinal : SINAIS) sigaddset(&conjunto, sinal);
  sigprocmask(segura ? SIG_BLOCK : SIG_UNBLOCK, &conjunto, NULL);
}

// The process ends as the signal would have ended it, without the temporary file. Every
// signal of SINAIS is blocked while this runs (sa_mask), and the handler stays in place, so
// that a second signal, however soon, waits for the file to be gone instead of ending the
// process with its default action first.
static void interrompido(int sinal) {
  if (temporario_existe) unlink(temporario);
  temporario_existe = 0;
  signal(sinal, SIG_DFL);
  raise(sinal);  // delivered with the default action once the handler returns
}

// A closed standard stream's stand-in: an empty memory file, which keeps its identity when
// reopened through /proc/self/fd (a pipe would raise SIGPIPE; /dev/null is anyone's), so
// that /dev/stdin or /dev/fd/1 is told for what it is. The null device only where the
// kernel has no memory files.
static int substituto(int descritor) {
  int d = memfd_create("converte_prom-fechado", 0);
  if (d < 0) d = open("/dev/null", descritor == 0 ? O_RDONLY : O_WRONLY);
  return d;
}

// Makes sure that standard input, output and error are open, so that no file opened later
// takes their numbers, and arranges that a signal removes the temporary file first. Bit d
// set: descriptor d was closed and has a stand-in.
static unsigned prepara_processo(void) {
  unsigned fechados = 0;
  for (int d = 0; d < 3; d++) {
    if (fcntl(d, F_GETFD) >= 0 || errno != EBADF) continue;
    fechados |= 1u << d;
    int novo = substituto(d);
    if (novo >= 0 && novo != d) {
      dup2(novo, d);
      close(novo);
    }
  }
  // Past a size limit a write then fails with EFBIG, which the conversion reports.
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction nova;
  memset(&nova, 0, sizeof nova);
  nova.sa_handler = interrompido;
  sigemptyset(&nova.sa_mask);
  for (int sinal : SINAIS) sigaddset(&nova.sa_mask, sinal);
  for (int sinal : SINAIS) {
    struct sigaction atual;
    // A signal that the caller set to be ignored (nohup) stays ignored.
    if (sigaction(sinal, NULL, &atual) == 0 && atual.sa_handler == SIG_IGN) continue;
    sigaction(sinal, &nova, NULL);
  }
  for (int d = 0; d < 3; d++)
    if (fstat(d, &padroes[d]) == 0) lidos |= 1u << d;
  return fechados;
}

int main(int argc, char **argv) {
  unsigned fechados = prepara_processo();
  return comando(argc, argv, fechados);
}

void escreve_mensagem(FILE *saida, const char *texto, size_t tamanho) { fwrite(texto, 1, tamanho, saida); }

// --- identity ----------------------------------------------------------------------------

static bool mesmo(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The record of an open stream: a standard stream's as it was read at the start.
static bool estado_de(FILE *arquivo, struct stat *info) {
  for (int d = 0; d < 3; d++) {
    if (arquivo != (d == 0 ? stdin : d == 1 ? stdout : stderr)) continue;
    if (!(lidos >> d & 1)) return false;
    *info = padroes[d];
    return true;
  }
  return fstat(fileno(arquivo), info) == 0;
}

int compara_arquivos(FILE *a, FILE *b) {
  struct stat sa, sb;
  if (!estado_de(a, &sa) || !estado_de(b, &sb)) return ARQUIVO_INCERTO;
  return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && mesmo(sa, sb) ? MESMO_ARQUIVO : OUTRO_ARQUIVO;
}

// --- the input ---------------------------------------------------------------------------

FILE *abre_entrada(const char *nome, porque *p) {
  if (strcmp(nome, "-") == 0) return stdin;
  int descritor = open(nome, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (descritor < 0) {
    causa_sistema(errno, nome, false, p);
    return NULL;
  }
  struct stat info;
  if (fstat(descritor, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(descritor);
    causa_errno(EISDIR, ALVO_PASTA, p->texto, sizeof p->texto);
    return NULL;
  }
  FILE *arquivo = fdopen(descritor, "rb");
  if (!arquivo) {
    causa_sistema(errno, NULL, false, p);
    close(descritor);
  }
  return arquivo;
}

// Natively the shell expands patterns: a * or ? is a character of the name.
bool tem_curinga(const char *) { return false; }
desfecho busca_curinga(const char *, char *, char *, size_t, porque *) { return ACABOU; }
void encerra_busca(void) {}

// --- the output: opening -------------------------------------------------------------------

// Follows the symbolic links that nome ends in, each taken from the folder it sits in, at
// most 40 of them, to the name of the file they end at (which need not exist yet) in final.
// A link that lies in /proc (/dev/stdout and /dev/fd/N lead there) is no text to follow:
// it stands for an open file, which may have no name at all, so magico is set and final
// is left as it is. False, with the cause, for too many links or too long a name.
static bool resolve(const char *nome, porque *p) {
  magico = false;
  if (strlen(nome) >= sizeof final) {
    causa_simples(ENAMETOOLONG, p);
    return false;
  }
  strcpy(final, nome);
  for (int saltos = 0; saltos <= 40; saltos++) {
    struct stat info;
    if (lstat(final, &info) != 0) {
      if (errno == ENOENT) return true;  // nothing there yet: this is the name to make
      causa_sistema(errno, NULL, true, p);
      return false;
    }
    if (!S_ISLNK(info.st_mode)) return true;
    char pasta[PATH_MAX];
    struct statfs sistema;
    if (pasta_de(final, pasta, sizeof pasta) && statfs(pasta, &sistema) == 0 &&
        sistema.f_type == PROC_SUPER_MAGIC) {
      magico = true;
      return true;
    }
    if (saltos == 40) break;
    char alvo[PATH_MAX];
    ssize_t tamanho = readlink(final, alvo, sizeof alvo);
    if (tamanho < 0) {
      causa_sistema(errno, NULL, true, p);
      return false;
    }
    size_t inicio = alvo[0] == '/' ? 0 : tamanho_da_pasta(final);
    if ((size_t)tamanho >= sizeof alvo || inicio + (size_t)tamanho >= sizeof final) {
      causa_simples(ENAMETOOLONG, p);
      return false;
    }
    memcpy(final + inicio, alvo, (size_t)tamanho);
    final[inicio + (size_t)tamanho] = 0;
  }
  causa_simples(ELOOP, p);
  return false;
}

// Whether the folder of final takes only appends (chattr +a): a temporary file made there
// could be neither renamed nor removed. A folder whose attributes cannot be read (a file
// system without them, ENOTTY or EOPNOTSUPP; one that this user may not open) is taken as
// any other: the look only makes a refusal clearer.
static bool so_acrescimos(void) {
  char pasta[PATH_MAX];
  if (!pasta_de(final, pasta, sizeof pasta)) return false;
  int descritor = open(pasta, O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (descritor < 0) return false;
  int atributos = 0;
  bool lidos = ioctl(descritor, FS_IOC_GETFLAGS, &atributos) == 0;
  close(descritor);
  return lidos && (atributos & FS_APPEND_FL);
}

// The folder of final, where the temporary file is to be made: its name must fit beside
// final's folder, and the folder must let a file made there be renamed and removed.
static const char MODELO[] = ".converte_prom-XXXXXX";

static bool pasta_aceita_temporario(porque *p) {
  if (tamanho_da_pasta(final) + sizeof MODELO > sizeof temporario) {
    causa_simples(ENAMETOOLONG, p);
    return false;
  }
  if (so_acrescimos()) {
    causa_pasta_so_acrescimos(mostra(final), p->texto, sizeof p->texto);
    return false;
  }
  return true;
}

// No file by that name yet: made through a temporary file beside the name that its links,
// if any, end at.
static desfecho abre_nova(const char *nome, porque *p) {
  if (!resolve(nome, p)) return SAIDA_NAO_CRIADA;
  if (magico) {
    // A link in /proc to nothing: there is no folder to make a file in.
    causa_simples(ENOENT, p);
    return SAIDA_NAO_CRIADA;
  }
  return pasta_aceita_temporario(p) ? SAIDA_NOVA : SAIDA_NAO_CRIADA;
}

static void fecha_aberto(void) {
  if (aberto >= 0) close(aberto);
  aberto = -1;
}

desfecho abre_para_gravar(const char *nome, FILE *entrada, aberta *a, porque *p) {
  struct stat lida;
  temporario[0] = 0;
  aberto = -1;
  *a = aberta{OUTRO_ARQUIVO, false, false, true};
  // An input that cannot be told from the output could be its own file.
  if (!estado_de(entrada, &lida)) {
    a->contraentrada = ARQUIVO_INCERTO;
    return FEITO;
  }
  bool entradaregular = S_ISREG(lida.st_mode);

  if (strcmp(nome, "-") == 0) {
    a->redirecionada = true;
    if (estado_de(stdout, &checado) && entradaregular && S_ISREG(checado.st_mode) && mesmo(checado, lida)) {
      a->contraentrada = MESMO_ARQUIVO;
      a->vazia = checado.st_size == 0;
    }
    return FEITO;
  }

  // Opening for writing follows every link, and neither makes nor truncates a file.
  int descritor = open(nome, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descritor < 0) {
    int erro = errno;
    if (erro == ENOENT) return abre_nova(nome, p);
    causa_sistema(erro, nome, true, p);
    struct stat info;
    // Something other than a folder stands there: it cannot be replaced.
    return erro != EISDIR && lstat(nome, &info) == 0 && !S_ISDIR(info.st_mode) ? SAIDA_INTOCAVEL
                                                                               : SAIDA_NAO_CRIADA;
  }
  if (fstat(descritor, &checado) != 0) {
    causa_sistema(errno, NULL, true, p);
    close(descritor);
    return SAIDA_INTOCAVEL;
  }
  magico = false;
  if (S_ISREG(checado.st_mode) && !resolve(nome, p)) {
    close(descritor);
    return SAIDA_INTOCAVEL;
  }
  if (entradaregular && S_ISREG(checado.st_mode) && mesmo(checado, lida)) {
    close(descritor);
    a->contraentrada = MESMO_ARQUIVO;
    a->vazia = checado.st_size == 0;
    a->redirecionada = magico;
    return FEITO;
  }
  // The descriptor just checked is kept: a device, a FIFO, a socket, or a file reached
  // through a link of /proc is written in place through it; any other regular file is
  // replaced (prepara_substituicao).
  aberto = descritor;
  a->nolugar = !S_ISREG(checado.st_mode) || magico;
  return FEITO;
}

desfecho grava_no_lugar(saida *s, porque *p) {
  if (aberto < 0) {
    s->fluxo = stdout;
    return FEITO;
  }
  // A file reached through a link of /proc is emptied only once it has been checked.
  if (magico && ftruncate(aberto, 0) != 0) {
    causa_sistema(errno, NULL, true, p);
    fecha_aberto();
    return SAIDA_INTOCAVEL;
  }
  s->fluxo = fdopen(aberto, "wb");
  if (!s->fluxo) {
    causa_sistema(errno, NULL, true, p);
    fecha_aberto();
    return SAIDA_NAO_CRIADA;
  }
  aberto = -1;
  return FEITO;
}

// True when final, looked at without following a link, is the very file that was opened
// and checked; its record in *info.
static bool final_e_o_checado(struct stat *info) {
  return lstat(final, info) == 0 && S_ISREG(info->st_mode) && mesmo(*info, checado);
}

desfecho prepara_substituicao(saida *, porque *p) {
  // The ACL that its replacement is to have, read from the file that was checked. A file
  // system without ACLs has none to keep.
  tamanhoacl = fgetxattr(aberto, ACL, acl, sizeof acl);
  int erro = errno;
  fecha_aberto();
  if (tamanhoacl < 0) {
    tamanhoacl = 0;
    if (erro != ENODATA && erro != ENOTSUP) {
      causa_sistema(erro, NULL, true, p);
      return SAIDA_INTOCAVEL;
    }
  }
  // The name that the links end at must be the very file that was opened.
  struct stat info;
  if (!final_e_o_checado(&info)) return SAIDA_MUDOU;
  return pasta_aceita_temporario(p) ? FEITO : SAIDA_INTOCAVEL;
}

// --- the output: the temporary file --------------------------------------------------------

// Removes the temporary file, if there is one. False, with the cause, when it stays.
static bool apaga_temporario(porque *p) {
  if (!temporario_existe) return true;
  segura_sinais(true);
  int r = unlink(temporario);
  int erro = errno;
  if (r == 0) temporario_existe = 0;
  segura_sinais(false);
  if (r == 0) return true;
  causa_sistema(erro, temporario, true, p);
  return false;
}

bool larga_saida(porque *p) { return apaga_temporario(p); }

// The cause of an ACL that could not be given to the new file.
static void causa_da_acl(int erro, porque *p) {
  char frase[TAMANHO_CAUSA];
  causa_errno(erro, ALVO_ARQUIVO, frase, sizeof frase);
  snprintf(p->texto, sizeof p->texto,
           "as permissões (ACL) do arquivo não puderam ser dadas ao arquivo novo (%s)", frase);
}

// The replaced file's ACL on the new file, or none where it had none (a folder's default
// ACL gives a new file one). False, with the cause, when that cannot be done.
static bool copia_acl(int descritor, porque *p) {
  if (tamanhoacl > 0) {
    if (fsetxattr(descritor, ACL, acl, (size_t)tamanhoacl, 0) == 0) return true;
    causa_da_acl(errno, p);
    return false;
  }
  if (fgetxattr(descritor, ACL, NULL, 0) < 0) {
    if (errno == ENODATA || errno == ENOTSUP) return true;
    causa_da_acl(errno, p);
    return false;
  }
  if (fremovexattr(descritor, ACL) == 0 || errno == ENODATA) return true;
  causa_da_acl(errno, p);
  return false;
}

// The next of the six letters that end a temporary file's name, drawn from a sequence whose
// start no other process is likely to share.
static void sorteia(char *x) {
  static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long sorteio;
  if (sorteio == 0) {
    struct timespec agora;
    clock_gettime(CLOCK_REALTIME, &agora);
    sorteio = (unsigned long long)agora.tv_nsec ^ (unsigned long long)agora.tv_sec << 30 ^
              (unsigned long long)getpid() << 42 ^ (unsigned long long)(uintptr_t)&agora;
  }
  sorteio = sorteio * 6364136223846793005ull + 1442695040888963407ull;
  unsigned long long v = sorteio >> 16;
  for (int k = 0; k < 6; k++, v /= 62) x[k] = letras[v % 62];
}

// A new file beside final, where a rename can put it in final's place. A replacement is
// made 0600, takes the replaced file's owner and group where that is allowed, its ACL, and
// its mode once the last byte is written (a write by another user clears the set-user and
// set-group bits), those bits only with the owner and group they belong to; without the
// old group, no permission for the group. A new output is made 0666 and left so: the umask
// and the folder's default ACL act on it as on any file made by open.
desfecho cria_temporario(int, saida *s, porque *p) {
  bool substitui = s->destino == DESTINO_SUBSTITUIDO;
  size_t pasta = tamanho_da_pasta(final);
  memcpy(temporario, final, pasta);
  memcpy(temporario + pasta, MODELO, sizeof MODELO);
  sorteia(temporario + pasta + sizeof MODELO - 7);
  segura_sinais(true);
  int descritor =
      open(temporario, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, substitui ? 0600 : 0666);
  int erro = errno;
  if (descritor >= 0) temporario_existe = 1;
  segura_sinais(false);
  if (descritor < 0) {
    if (erro == EEXIST) {
      causa_simples(EEXIST, p);
      return NOME_TOMADO;
    }
    // A writable output is replaced through a new file beside it: the folder refused it.
    if (erro == EACCES || erro == EPERM)
      causa_pasta_fechada(mostra(final), p->texto, sizeof p->texto);
    else
      causa_sistema(erro, final, true, p);
    return FALHOU;
  }
  s->temporario = temporario;
  if (substitui) {
    modofinal = checado.st_mode & 07777;
    if (fchown(descritor, checado.st_uid, checado.st_gid) != 0) {
      // Not the owner: the group alone, if this user may give it.
      modofinal &= (mode_t) ~(S_ISUID | S_ISGID);
      if (fchown(descritor, (uid_t)-1, checado.st_gid) != 0) {
        modofinal &= (mode_t)~S_IRWXG;
        s->semogrupo = true;
      }
    }
    if (!copia_acl(descritor, p)) {
      close(descritor);
      apaga_temporario(p);
      return FALHOU;
    }
  }
  s->fluxo = fdopen(descritor, "wb");
  if (!s->fluxo) {
    causa_sistema(errno, NULL, true, p);
    close(descritor);
    apaga_temporario(p);
    return FALHOU;
  }
  return FEITO;
}

// --- the output: put in place -------------------------------------------------------------

// A replacement's mode once the last byte is written (cria_temporario says why), and the
// bytes on the disk.
desfecho grava_ate_o_disco(saida *s, porque *p) {
  bool substitui = s->destino == DESTINO_SUBSTITUIDO;
  if ((substitui && fchmod(fileno(s->fluxo), modofinal) != 0) || fsync(fileno(s->fluxo)) != 0) {
    causa_da_gravacao(p);
    return FALHOU;
  }
  return FEITO;
}

// Puts the temporary file in final's place and returns 0, or the errno of the failure. A
// replaced file is renamed over; a new one takes final only where no file is: with
// RENAME_NOREPLACE, or else as a hard link, which fails on an existing name too; a file
// system without either gets a plain rename. EEXIST: another file took the name meanwhile.
static int renomeia(bool substitui) {
  if (substitui) return rename(temporario, final) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, temporario, AT_FDCWD, final, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(temporario, final) == 0) {
    unlink(temporario);
    return 0;
  }
  if (errno == EEXIST || (errno != EPERM && errno != EOPNOTSUPP)) return errno;
  return rename(temporario, final) == 0 ? 0 : errno;
}

// The folder of final, written through to the disk once the rename is in it. A file system
// that cannot do so says EINVAL; a folder that this user may not read cannot be opened for
// it, and the file is in place all the same.
static int sincroniza_pasta(void) {
  char pasta[PATH_MAX];
  if (!pasta_de(final, pasta, sizeof pasta)) return 0;
  int descritor = open(pasta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descritor < 0) return 0;
  int erro = fsync(descritor) == 0 || errno == EINVAL ? 0 : errno;
  close(descritor);
  return erro;
}

// Whether final is a mount point (a file mounted over by another, mount --bind): its
// device is not its folder's, and no rename can replace it.
static bool ponto_de_montagem(void) {
  char pasta[PATH_MAX];
  struct stat arquivo, dela;
  return pasta_de(final, pasta, sizeof pasta) && lstat(final, &arquivo) == 0 && stat(pasta, &dela) == 0 &&
         arquivo.st_dev != dela.st_dev;
}

desfecho poe_no_lugar(saida *s, porque *p) {
  bool substitui = s->destino == DESTINO_SUBSTITUIDO;
  if (substitui) {
    struct stat info;
    if (!final_e_o_checado(&info)) return TROCADA;
    s->outros = info.st_nlink > 1 ? (unsigned long)info.st_nlink - 1 : 0;
  }
  segura_sinais(true);
  int erro = renomeia(substitui);
  if (erro == 0) temporario_existe = 0;
  segura_sinais(false);
  if (erro == EEXIST && !substitui) return TROCADA;
  if (erro == EBUSY && ponto_de_montagem()) {
    causa_errno(erro, ALVO_PONTO_DE_MONTAGEM, p->texto, sizeof p->texto);
    return FALHOU_TROCA;
  }
  if (erro != 0) {
    causa_sistema(erro, final, true, p);
    return FALHOU_TROCA;
  }
  erro = sincroniza_pasta();
  if (erro == 0) return FEITO;
  causa_simples(erro, p);
  return NAO_DURAVEL;
}
