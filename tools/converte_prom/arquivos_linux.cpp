// converte_prom's Linux half (memfd, renameat2, /proc), and its entry point (main), which stands in for a
// closed standard stream: descriptors, fstat and rename. The output is opened once, without
// truncation, and what was opened is what gets checked; a regular file is then replaced
// through a temporary file beside the file its links end at, which a signal removes first.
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

char causa[TAMANHO_CAUSA_NOMEADA];

// The output. checado is what the opened output was when it was checked; final is the name
// that the temporary file becomes or replaces, taking modofinal after its last byte.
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
  escapa_nome(nome, true, mostrado, sizeof mostrado);
  return mostrado;
}

// --- causes ------------------------------------------------------------------------------

// What nome is, looked at only after a failure on it, for the message: a folder, a file
// that no one may write and that was to be written, or a name in a folder that is not there
// explains the failure better than errno does. NULL: nothing to look at.
static int alvo_de(const char *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  struct stat info;
  if (stat(nome, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return ALVO_PASTA;
    if (gravando && S_ISREG(info.st_mode) && !(info.st_mode & 0222)) return ALVO_SOMENTE_LEITURA;
    return ALVO_ARQUIVO;
  }
  if (errno != ENOENT && errno != ENOTDIR) return ALVO_ARQUIVO;
  char pasta[PATH_MAX];
  if (!pasta_de(nome, pasta, sizeof pasta)) return ALVO_ARQUIVO;
  if (stat(pasta, &info) != 0) return errno == ENOENT || errno == ENOTDIR ? ALVO_SEM_PASTA : ALVO_ARQUIVO;
  return S_ISDIR(info.st_mode) ? ALVO_ARQUIVO : ALVO_SEM_PASTA;
}

// A name whose folder part runs through something that is not a folder (ok.hex/x, where
// ok.hex is a file): the cause names that part.
static bool por_arquivo(const char *nome) {
  static char parte[PATH_MAX];
  for (size_t i = 1; nome[i] && i < sizeof parte; i++) {
    if (nome[i] != '/' || nome[i - 1] == '/') continue;
    memcpy(parte, nome, i);
    parte[i] = 0;
    struct stat info;
    if (stat(parte, &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
      causa_nao_e_pasta(mostra(parte), causa, sizeof causa);
      return true;
    }
  }
  return false;
}

static void causa_sistema(int erro, const char *nome, bool gravando) {
  if (erro == ENOTDIR && nome && por_arquivo(nome)) return;
  causa_errno(erro, alvo_de(nome, gravando), causa, sizeof causa);
}

void causa_da_leitura(void) { causa_sistema(errno, NULL, false); }
void causa_da_gravacao(void) { causa_sistema(errno, NULL, true); }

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

int mesmo_arquivo(FILE *a, FILE *b) {
  struct stat sa, sb;
  if (!estado_de(a, &sa) || !estado_de(b, &sb)) return ARQUIVO_INCERTO;
  return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && mesmo(sa, sb) ? MESMO_ARQUIVO : OUTRO_ARQUIVO;
}

int main(int argc, char **argv) {
  unsigned fechados = prepara_processo();
  return comando(argc, argv, fechados);
}

void escreve_mensagem(FILE *saida, const char *texto, size_t tamanho) { fwrite(texto, 1, tamanho, saida); }

// --- the input ---------------------------------------------------------------------------

FILE *abre_entrada(const char *nome) {
  if (strcmp(nome, "-") == 0) return stdin;
  int descritor = open(nome, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (descritor < 0) {
    causa_sistema(errno, nome, false);
    return NULL;
  }
  struct stat info;
  if (fstat(descritor, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(descritor);
    causa_errno(EISDIR, ALVO_PASTA, causa, sizeof causa);
    return NULL;
  }
  FILE *arquivo = fdopen(descritor, "rb");
  if (!arquivo) {
    causa_sistema(errno, NULL, false);
    close(descritor);
  }
  return arquivo;
}

// --- the output --------------------------------------------------------------------------

// True when final, looked at without following a link, is the very file that was opened
// and checked; its record in *info.
static bool final_e_o_checado(struct stat *info) {
  return lstat(final, info) == 0 && S_ISREG(info->st_mode) && mesmo(*info, checado);
}

// Where an opened output that is the input's own file leads. Reached as standard output,
// or through a link to an open file, an empty one may have been emptied by ">".
static int como_entrada(const struct stat &saida, bool redirecionada) {
  return redirecionada && saida.st_size == 0 ? SAIDA_E_ENTRADA_VAZIA : SAIDA_E_ENTRADA;
}

// Follows the symbolic links that nome ends in, each taken from the folder it sits in, at
// most 40 of them, to the name of the file they end at (which need not exist yet) in final.
// A link that lies in /proc (/dev/stdout and /dev/fd/N lead there) is no text to follow:
// it stands for an open file, which may have no name at all, so *magico is set and final
// is left as it is. False, with causa set, for too many links or too long a name.
static bool resolve(const char *nome, bool *magico) {
  *magico = false;
  if (strlen(nome) >= sizeof final) {
    causa_errno(ENAMETOOLONG, ALVO_ARQUIVO, causa, sizeof causa);
    return false;
  }
  strcpy(final, nome);
  for (int saltos = 0; saltos <= 40; saltos++) {
    struct stat info;
    if (lstat(final, &info) != 0) {
      if (errno == ENOENT) return true;  // nothing there yet: this is the name to make
      causa_sistema(errno, NULL, true);
      return false;
    }
    if (!S_ISLNK(info.st_mode)) return true;
    char pasta[PATH_MAX];
    struct statfs sistema;
    if (pasta_de(final, pasta, sizeof pasta) && statfs(pasta, &sistema) == 0 &&
        sistema.f_type == PROC_SUPER_MAGIC) {
      *magico = true;
      return true;
    }
    if (saltos == 40) break;
    char alvo[PATH_MAX];
    ssize_t tamanho = readlink(final, alvo, sizeof alvo);
    if (tamanho < 0) {
      causa_sistema(errno, NULL, true);
      return false;
    }
    size_t inicio = alvo[0] == '/' ? 0 : tamanho_da_pasta(final);
    if ((size_t)tamanho >= sizeof alvo || inicio + (size_t)tamanho >= sizeof final) {
      causa_errno(ENAMETOOLONG, ALVO_ARQUIVO, causa, sizeof causa);
      return false;
    }
    memcpy(final + inicio, alvo, (size_t)tamanho);
    final[inicio + (size_t)tamanho] = 0;
  }
  causa_errno(ELOOP, ALVO_ARQUIVO, causa, sizeof causa);
  return false;
}

// Makes temporario, whose name ends in six X, as a new file with the mode given (before the
// umask and the folder's default ACL act on it), under the first free name of up to 100
// drawn at random. The descriptor, or -1 with errno set.
static int cria_exclusivo(mode_t modo) {
  static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long sorteio;
  if (sorteio == 0) {
    struct timespec agora;
    clock_gettime(CLOCK_REALTIME, &agora);
    sorteio = (unsigned long long)agora.tv_nsec ^ (unsigned long long)agora.tv_sec << 30 ^
              (unsigned long long)getpid() << 42 ^ (unsigned long long)(uintptr_t)&agora;
  }
  char *x = temporario + strlen(temporario) - 6;
  for (int tentativa = 0; tentativa < 100; tentativa++) {
    sorteio = sorteio * 6364136223846793005ull + 1442695040888963407ull;
    unsigned long long v = sorteio >> 16;
    for (int k = 0; k < 6; k++, v /= 62) x[k] = letras[v % 62];
    int descritor = open(temporario, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (descritor >= 0 || errno != EEXIST) return descritor;
  }
  errno = EEXIST;
  return -1;
}

// The cause of an ACL that could not be given to the new file.
static void causa_da_acl(int erro) {
  char porque[TAMANHO_CAUSA];
  causa_errno(erro, ALVO_ARQUIVO, porque, sizeof porque);
  snprintf(causa, sizeof causa, "as permissões (ACL) do arquivo não puderam ser dadas ao arquivo novo (%s)",
           porque);
}

// The replaced file's ACL on the new file, or none where it had none (a folder's default
// ACL gives a new file one). False, with causa set, when that cannot be done.
static bool copia_acl(int descritor) {
  if (tamanhoacl > 0) {
    if (fsetxattr(descritor, ACL, acl, (size_t)tamanhoacl, 0) == 0) return true;
    causa_da_acl(errno);
    return false;
  }
  if (fgetxattr(descritor, ACL, NULL, 0) < 0) {
    if (errno == ENODATA || errno == ENOTSUP) return true;
    causa_da_acl(errno);
    return false;
  }
  if (fremovexattr(descritor, ACL) == 0 || errno == ENODATA) return true;
  causa_da_acl(errno);
  return false;
}

// Removes the temporary file, if there is one. False, with causa set, when it stays.
static bool apaga_temporario(void) {
  if (!temporario_existe) return true;
  segura_sinais(true);
  int r = unlink(temporario);
  int erro = errno;
  if (r == 0) temporario_existe = 0;
  segura_sinais(false);
  if (r == 0) return true;
  causa_sistema(erro, temporario, true);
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

// A new file in the folder of final, made exclusively, where a rename can put it in final's
// place. A replacement is made 0600, takes the replaced file's owner and group where that
// is allowed, its ACL, and its mode once the last byte is written (a write by another user
// clears the set-user and set-group bits), those bits only with the owner and group they
// belong to; without the old group, no permission for the group. A new output is made 0666
// and left so: the umask and the folder's default ACL act on it as on any file made by open.
static bool cria_temporario(bool substitui, saida *s) {
  static const char modelo[] = ".converte_prom-XXXXXX";
  size_t pasta = tamanho_da_pasta(final);
  if (pasta + sizeof modelo > sizeof temporario) {
    causa_errno(ENAMETOOLONG, ALVO_ARQUIVO, causa, sizeof causa);
    return false;
  }
  if (so_acrescimos()) {
    causa_pasta_so_acrescimos(mostra(final), causa, sizeof causa);
    return false;
  }
  memcpy(temporario, final, pasta);
  memcpy(temporario + pasta, modelo, sizeof modelo);
  segura_sinais(true);
  int descritor = cria_exclusivo(substitui ? 0600 : 0666);
  if (descritor >= 0) temporario_existe = 1;
  segura_sinais(false);
  if (descritor < 0) {
    // A writable output is replaced through a new file beside it: the folder refused it.
    if (errno == EACCES || errno == EPERM)
      causa_pasta_fechada(mostra(final), causa, sizeof causa);
    else
      causa_sistema(errno, final, true);
    return false;
  }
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
    if (!copia_acl(descritor)) {
      close(descritor);
      apaga_temporario();
      return false;
    }
  }
  s->fluxo = fdopen(descritor, "wb");
  if (!s->fluxo) {
    causa_sistema(errno, NULL, true);
    close(descritor);
    apaga_temporario();
    return false;
  }
  return true;
}

// No file by that name yet: made through a temporary file beside the name that its links,
// if any, end at.
static int abre_nova(const char *nome, saida *s) {
  bool magico;
  if (!resolve(nome, &magico)) return SAIDA_NAO_CRIADA;
  if (magico) {
    // A link in /proc to nothing: there is no folder to make a file in.
    causa_errno(ENOENT, ALVO_ARQUIVO, causa, sizeof causa);
    return SAIDA_NAO_CRIADA;
  }
  s->destino = DESTINO_NOVO;
  return cria_temporario(false, s) ? SAIDA_ABERTA : SAIDA_NAO_CRIADA;
}

int abre_saida(const char *nome, FILE *entrada, saida *s) {
  struct stat lida;
  temporario[0] = 0;
  *s = saida{NULL, DESTINO_NO_LUGAR, 0, false, temporario};
  // An input that cannot be told from the output could be its own file: refused.
  if (!estado_de(entrada, &lida)) return SAIDA_INCERTA;
  bool entradaregular = S_ISREG(lida.st_mode);

  if (strcmp(nome, "-") == 0) {
    if (estado_de(stdout, &checado) && entradaregular && S_ISREG(checado.st_mode) && mesmo(checado, lida))
      return como_entrada(checado, true);
    s->fluxo = stdout;
    return SAIDA_ABERTA;
  }

  // Opening for writing follows every link, and neither makes nor truncates a file.
  int descritor = open(nome, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descritor < 0) {
    int erro = errno;
    if (erro == ENOENT) return abre_nova(nome, s);
    causa_sistema(erro, nome, true);
    struct stat info;
    // Something other than a folder stands there: it cannot be replaced.
    return erro != EISDIR && lstat(nome, &info) == 0 && !S_ISDIR(info.st_mode) ? SAIDA_INTOCAVEL
                                                                               : SAIDA_NAO_CRIADA;
  }
  if (fstat(descritor, &checado) != 0) {
    causa_sistema(errno, NULL, true);
    close(descritor);
    return SAIDA_INTOCAVEL;
  }
  bool magico = false;
  if (S_ISREG(checado.st_mode) && !resolve(nome, &magico)) {
    close(descritor);
    return SAIDA_INTOCAVEL;
  }
  if (entradaregular && S_ISREG(checado.st_mode) && mesmo(checado, lida)) {
    close(descritor);
    return como_entrada(checado, magico);
  }
  // A device, a FIFO, a socket, or a file reached through a link of /proc: written in place
  // through the descriptor just checked, a file emptied only now.
  if (!S_ISREG(checado.st_mode) || magico) {
    if (magico && ftruncate(descritor, 0) != 0) {
      causa_sistema(errno, NULL, true);
      close(descritor);
      return SAIDA_INTOCAVEL;
    }
    s->fluxo = fdopen(descritor, "wb");
    if (!s->fluxo) {
      causa_sistema(errno, NULL, true);
      close(descritor);
      return SAIDA_NAO_CRIADA;
    }
    return SAIDA_ABERTA;
  }
  // The ACL that its replacement is to have, read from the file that was checked. A file
  // system without ACLs has none to keep.
  tamanhoacl = fgetxattr(descritor, ACL, acl, sizeof acl);
  int erro = errno;
  close(descritor);
  if (tamanhoacl < 0) {
    tamanhoacl = 0;
    if (erro != ENODATA && erro != ENOTSUP) {
      causa_sistema(erro, NULL, true);
      return SAIDA_INTOCAVEL;
    }
  }
  // The name that the links end at must be the very file that was opened.
  struct stat info;
  if (!final_e_o_checado(&info)) return SAIDA_MUDOU;
  s->destino = DESTINO_SUBSTITUIDO;
  return cria_temporario(true, s) ? SAIDA_ABERTA : SAIDA_INTOCAVEL;
}

// Puts the temporary file in final's place and returns 0, or the errno of the failure. A
// replaced file is renamed over; a new one takes final only where no file is: with
// RENAME_NOREPLACE, or else as a hard link, which fails on an existing name too; a file
// system without either gets a plain rename. EEXIST: another file took the name meanwhile.
static int poe_no_lugar(bool substitui) {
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

int conclui_saida(saida *s) {
  // A replacement's mode once the last byte is written (cria_temporario says why), and the
  // bytes on the disk before the name stands for the output: a power cut after the rename
  // must not leave the name empty or short.
  bool substitui = s->destino == DESTINO_SUBSTITUIDO;
  if ((substitui && fchmod(fileno(s->fluxo), modofinal) != 0) || fsync(fileno(s->fluxo)) != 0) {
    causa_da_gravacao();
    return CONCLUSAO_FALHOU_GRAVACAO;
  }
  int r = fclose(s->fluxo);
  s->fluxo = NULL;
  if (r != 0) {
    causa_da_gravacao();
    return CONCLUSAO_FALHOU_GRAVACAO;
  }
  if (substitui) {
    struct stat info;
    if (!final_e_o_checado(&info)) return CONCLUSAO_MUDOU;
    s->outros = info.st_nlink > 1 ? (unsigned long)info.st_nlink - 1 : 0;
  }
  segura_sinais(true);
  int erro = poe_no_lugar(substitui);
  if (erro == 0) temporario_existe = 0;
  segura_sinais(false);
  if (erro == EEXIST && !substitui) return CONCLUSAO_MUDOU;
  if (erro == EBUSY && ponto_de_montagem()) {
    causa_errno(erro, ALVO_PONTO_DE_MONTAGEM, causa, sizeof causa);
    return CONCLUSAO_FALHOU_TROCA;
  }
  if (erro != 0) {
    causa_sistema(erro, final, true);
    return CONCLUSAO_FALHOU_TROCA;
  }
  erro = sincroniza_pasta();
  if (erro == 0) return CONCLUSAO_FEITA;
  causa_errno(erro, ALVO_ARQUIVO, causa, sizeof causa);
  return CONCLUSAO_NAO_DURAVEL;
}

bool descarta_saida(saida *s) {
  if (s->fluxo) fclose(s->fluxo);
  s->fluxo = NULL;
  return apaga_temporario();
}

// Natively the shell expands patterns: a * or ? is a character of the name.
bool tem_curinga(const char *) { return false; }
int busca_curinga(const char *, char *, char *, size_t) { return CURINGA_FIM; }
void encerra_busca(void) {}
