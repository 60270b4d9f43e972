#!/usr/bin/env python3
"""Every call fails once: runs converte_prom in a table of scenarios with one call made to
fail, once, for every call that it makes after start and every realistic error of that call,
and checks each run against what the tool promises:

- every input is byte for byte as it was;
- the output is as it was (or absent), or holds the complete new content; an output written
  in place (standard output) holds at most a beginning of it;
- no file is left in the folder beside them (no temporary file);
- exit 0 only with the complete new content; any other exit is 1, with a message on standard
  error that begins with "converte_prom:".

Natively the failures come from strace's fault injection (one system call, its Nth
invocation, one errno); for a Windows build under Wine, from injeta_falha.exe, which makes
the Nth call of one KERNEL32 (or ntdll) file function of the program or of its runtime fail
with one Windows error code. First each scenario runs once untouched and its calls are
counted; then every (call, N, error) of the tables below runs once, several at a time.

    falhas.py nativo PROGRAMA PASTA [opções]
    falhas.py wine 64|32 PASTA_DOS_PROGRAMAS PASTA [opções]   (Wine's variables set:
                                                               falhas_wine.sh does it)

Options, to run a part by hand: --cenario NOME, --funcao NOME, --n N, --erro NOME (each
narrows the runs; with all four, one run, whose folder stays under PASTA), --lista (prints the
runs, runs none), --paralelo P. Exit 0 when every run held, 1 when one broke a promise or the
harness failed, 77 when this machine cannot run it (no strace, or no ptrace; no Wine).
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import zlib

# --- the failures chosen -------------------------------------------------------------------

# Natively: each system call that the tool makes after start, with the errors that it can
# really give there. close and the others "fail" without being made (strace does not run an
# injected call), so a descriptor whose close failed stays open, as after a close that Linux
# reports EINTR for on some file systems.
ERROS_NATIVOS = {
    'openat': ['EACCES', 'EMFILE', 'ENOSPC', 'EIO'],
    'open': ['EACCES', 'EMFILE', 'ENOSPC', 'EIO'],
    'read': ['EIO', 'EINTR'],
    'pread64': ['EIO', 'EINTR'],
    'write': ['EIO', 'ENOSPC', 'EINTR'],
    'close': ['EIO', 'EINTR'],
    'newfstatat': ['EIO', 'ENOMEM'],
    'fstat': ['EIO', 'ENOMEM'],
    'lstat': ['EACCES', 'EIO', 'ENOMEM'],
    'stat': ['EACCES', 'EIO', 'ENOMEM'],
    'statx': ['EACCES', 'EIO', 'ENOMEM'],
    'statfs': ['EIO', 'ENOSYS'],
    'fstatfs': ['EIO', 'ENOSYS'],
    'readlink': ['EACCES', 'EIO'],
    'readlinkat': ['EACCES', 'EIO'],
    'fgetxattr': ['EIO', 'EOPNOTSUPP'],
    'fsetxattr': ['EIO', 'ENOSPC', 'EPERM'],
    'fremovexattr': ['EIO', 'EPERM'],
    'fchown': ['EPERM', 'EIO'],
    'fchmod': ['EPERM', 'EIO'],
    'ftruncate': ['EIO', 'EPERM'],
    'fsync': ['EIO', 'ENOSPC'],
    'fdatasync': ['EIO', 'ENOSPC'],
    'rename': ['EACCES', 'EIO', 'ENOSPC', 'EBUSY'],
    'renameat': ['EACCES', 'EIO', 'ENOSPC', 'EBUSY'],
    'renameat2': ['EINVAL', 'EACCES', 'EIO', 'ENOSPC'],
    'link': ['EPERM', 'EIO', 'ENOSPC'],
    'linkat': ['EPERM', 'EIO', 'ENOSPC'],
    'unlink': ['EACCES', 'EIO', 'EBUSY'],
    'unlinkat': ['EACCES', 'EIO', 'EBUSY'],
    'ioctl': ['ENOTTY', 'EACCES', 'EIO'],
    'getdents64': ['EIO'],
    'access': ['EACCES', 'EIO'],
    'faccessat': ['EACCES', 'EIO'],
    'faccessat2': ['EACCES', 'EIO'],
    'memfd_create': ['EMFILE', 'ENOMEM'],
    'dup': ['EMFILE'],
    'dup2': ['EBUSY'],
    'dup3': ['EBUSY'],
    'mmap': ['ENOMEM'],
    'mremap': ['ENOMEM'],
    'getrandom': ['EAGAIN'],
}
# Calls after start that no error of the system can make fail as made here: descriptors and
# signal masks that are there, the process's own numbers, its end; and brk, which the kernel
# never fails with an error (it answers with the old break, which strace cannot give: an
# injected error would hand malloc a break of -ENOMEM). Memory that runs out is mmap's ENOMEM.
SEM_FALHA_NATIVA = {
    'brk', 'fcntl', 'rt_sigaction', 'rt_sigprocmask', 'rt_sigreturn', 'sigaltstack', 'getpid', 'gettid',
    'getuid', 'geteuid', 'getgid', 'getegid', 'kill', 'tgkill', 'exit_group', 'exit', 'clock_gettime',
    'lseek', 'munmap', 'umask',
}

# Windows: each file function, with the errors that it really gives (the NTSTATUS for ntdll's).
W = {
    'ERROR_INVALID_FUNCTION': 1, 'ERROR_PATH_NOT_FOUND': 3, 'ERROR_ACCESS_DENIED': 5,
    'ERROR_INVALID_HANDLE': 6, 'ERROR_NOT_ENOUGH_MEMORY': 8, 'ERROR_NOT_READY': 21,
    'ERROR_GEN_FAILURE': 31, 'ERROR_SHARING_VIOLATION': 32, 'ERROR_LOCK_VIOLATION': 33,
    'ERROR_DISK_FULL': 112, 'ERROR_INVALID_PARAMETER': 87, 'ERROR_NOT_LOCKED': 158,
    'ERROR_UNABLE_TO_REMOVE_REPLACED': 1175, 'ERROR_NO_SYSTEM_RESOURCES': 1450,
    'STATUS_ACCESS_DENIED': 0xC0000022, 'STATUS_INVALID_DEVICE_REQUEST': 0xC0000010,
}
ABRE = ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION', 'ERROR_DISK_FULL']
ERROS_WINDOWS = {
    'CreateFileW': ABRE, 'CreateFileA': ABRE, 'ReOpenFile': ABRE,
    'ReadFile': ['ERROR_LOCK_VIOLATION', 'ERROR_GEN_FAILURE'],
    'WriteFile': ['ERROR_DISK_FULL', 'ERROR_GEN_FAILURE'],
    'FlushFileBuffers': ['ERROR_DISK_FULL', 'ERROR_GEN_FAILURE'],
    'CloseHandle': ['ERROR_INVALID_HANDLE'],
    'GetFileType': ['ERROR_INVALID_HANDLE', 'ERROR_GEN_FAILURE'],
    'GetFileInformationByHandle': ['ERROR_ACCESS_DENIED', 'ERROR_INVALID_FUNCTION'],
    'GetFileInformationByHandleEx': ['ERROR_ACCESS_DENIED', 'ERROR_INVALID_PARAMETER'],
    'SetFileInformationByHandle': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'GetFinalPathNameByHandleW': ['ERROR_NOT_ENOUGH_MEMORY', 'ERROR_ACCESS_DENIED'],
    'GetFinalPathNameByHandleA': ['ERROR_NOT_ENOUGH_MEMORY', 'ERROR_ACCESS_DENIED'],
    'GetVolumeInformationByHandleW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_READY'],
    'GetVolumeInformationW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_READY'],
    'GetFileAttributesW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'GetFileAttributesA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'GetFileAttributesExW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'GetFileAttributesExA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'SetFileAttributesW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'SetFileAttributesA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'GetFullPathNameW': ['ERROR_NOT_ENOUGH_MEMORY'],
    'GetFullPathNameA': ['ERROR_NOT_ENOUGH_MEMORY'],
    'GetLongPathNameW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_ENOUGH_MEMORY'],
    'GetVolumePathNameW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_ENOUGH_MEMORY'],
    'DeleteFileW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'DeleteFileA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'MoveFileExW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION', 'ERROR_DISK_FULL'],
    'MoveFileExA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION', 'ERROR_DISK_FULL'],
    'MoveFileW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION', 'ERROR_DISK_FULL'],
    'ReplaceFileW': ['ERROR_UNABLE_TO_REMOVE_REPLACED', 'ERROR_ACCESS_DENIED'],
    'CreateHardLinkW': ['ERROR_ACCESS_DENIED', 'ERROR_DISK_FULL'],
    'CreateDirectoryW': ['ERROR_ACCESS_DENIED', 'ERROR_DISK_FULL'],
    'RemoveDirectoryW': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'RemoveDirectoryA': ['ERROR_ACCESS_DENIED', 'ERROR_SHARING_VIOLATION'],
    'FindFirstFileW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_ENOUGH_MEMORY'],
    'FindFirstFileA': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_ENOUGH_MEMORY'],
    'FindFirstFileExW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_ENOUGH_MEMORY'],
    'FindNextFileW': ['ERROR_NOT_ENOUGH_MEMORY', 'ERROR_GEN_FAILURE'],
    'FindNextFileA': ['ERROR_NOT_ENOUGH_MEMORY', 'ERROR_GEN_FAILURE'],
    'FindClose': ['ERROR_INVALID_HANDLE'],
    'GetDiskFreeSpaceExW': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_READY'],
    'GetDiskFreeSpaceExA': ['ERROR_ACCESS_DENIED', 'ERROR_NOT_READY'],
    'DuplicateHandle': ['ERROR_NO_SYSTEM_RESOURCES'],
    'SetStdHandle': ['ERROR_INVALID_HANDLE'],
    'CreatePipe': ['ERROR_NO_SYSTEM_RESOURCES'],
    'SetFilePointer': ['ERROR_INVALID_HANDLE'],
    'SetFilePointerEx': ['ERROR_INVALID_HANDLE'],
    'GetFileSize': ['ERROR_INVALID_HANDLE'],
    'GetFileSizeEx': ['ERROR_INVALID_HANDLE'],
    'SetEndOfFile': ['ERROR_DISK_FULL', 'ERROR_ACCESS_DENIED'],
    'GetFileTime': ['ERROR_ACCESS_DENIED'],
    'SetFileTime': ['ERROR_ACCESS_DENIED'],
    'LockFile': ['ERROR_LOCK_VIOLATION'], 'LockFileEx': ['ERROR_LOCK_VIOLATION'],
    'UnlockFile': ['ERROR_NOT_LOCKED'], 'UnlockFileEx': ['ERROR_NOT_LOCKED'],
    'DeviceIoControl': ['ERROR_INVALID_FUNCTION', 'ERROR_ACCESS_DENIED'],
    'GetTempFileNameW': ['ERROR_ACCESS_DENIED'], 'GetTempFileNameA': ['ERROR_ACCESS_DENIED'],
    'NtQueryInformationFile': ['STATUS_ACCESS_DENIED', 'STATUS_INVALID_DEVICE_REQUEST'],
    'NtSetInformationFile': ['STATUS_ACCESS_DENIED'],
    'NtQueryVolumeInformationFile': ['STATUS_ACCESS_DENIED', 'STATUS_INVALID_DEVICE_REQUEST'],
}

# --- the scenarios -------------------------------------------------------------------------

# The input converts into 70000 bytes (more than one 64 KB buffer, so that a failure can
# fall between two reads or two writes); b.hex is a second, small input for --verifica.
_sorteio = random.Random(28)
BRUTO = bytes(_sorteio.getrandbits(8) for _ in range(70000))
HEX = BRUTO.hex().upper().encode()
PEQUENO = bytes(_sorteio.getrandbits(8) for _ in range(1000))
HEX_PEQUENO = PEQUENO.hex().upper().encode()
VELHO = b'conteudo antigo\n'
VELHO_MAIOR = bytes(_sorteio.getrandbits(8) for _ in range(100000))


def verdito(nome, bruto):
    return b'"%s": formato correto, %d bytes, CRC-32 %08X' % (nome, len(bruto), zlib.crc32(bruto))


# Each scenario: the files it starts with (a str value is a symbolic link to that name), the
# arguments, the inputs that must stay intact, the output (its name, the content it must end
# with) and how it is written: 'arquivo', replaced through a temporary file; 'padrao',
# standard output redirected into it with ">", written in place; 'relatorio', the verdict
# lines of --verifica on standard output, with ">"; None, nothing may be written. stdin: the
# file given as standard input.
CENARIOS = {
    'substitui': dict(arquivos={'a.hex': HEX, 'out.bin': VELHO}, args=['a.hex', 'out.bin'],
                      entradas=['a.hex'], saida=('out.bin', BRUTO), modo='arquivo'),
    'substitui_maior': dict(arquivos={'a.hex': HEX, 'out.bin': VELHO_MAIOR}, args=['a.hex', 'out.bin'],
                            entradas=['a.hex'], saida=('out.bin', BRUTO), modo='arquivo'),
    'cria': dict(arquivos={'a.hex': HEX}, args=['a.hex', 'novo.bin'], entradas=['a.hex'],
                 saida=('novo.bin', BRUTO), modo='arquivo'),
    'ligacao': dict(arquivos={'a.hex': HEX, 'alvo.bin': VELHO, 'lnk': 'alvo.bin'}, args=['a.hex', 'lnk'],
                    entradas=['a.hex'], saida=('alvo.bin', BRUTO), modo='arquivo'),
    'para_hex': dict(arquivos={'d.bin': BRUTO, 'out.hex': VELHO}, args=['--para-hex', 'd.bin', 'out.hex'],
                     entradas=['d.bin'], saida=('out.hex', HEX), modo='arquivo'),
    'padroes': dict(arquivos={'a.hex': HEX}, args=['-', '-'], stdin='a.hex', entradas=['a.hex'],
                    saida=('out.bin', BRUTO), modo='padrao'),
    'verifica': dict(arquivos={'a.hex': HEX, 'b.hex': HEX_PEQUENO}, args=['--verifica', 'a.hex', 'b.hex'],
                     entradas=['a.hex', 'b.hex'],
                     saida=('rel.txt', [verdito(b'a.hex', BRUTO), verdito(b'b.hex', PEQUENO)]), modo='relatorio'),
    'mesmo_arquivo': dict(arquivos={'a.hex': HEX}, args=['a.hex', 'a.hex'], entradas=['a.hex'], saida=None,
                          modo=None),
}


def prepara(cenario, pasta):
    shutil.rmtree(pasta, ignore_errors=True)
    os.makedirs(pasta)
    for nome, conteudo in cenario['arquivos'].items():
        caminho = os.path.join(pasta, nome)
        if isinstance(conteudo, str):
            os.symlink(conteudo, caminho)
        else:
            with open(caminho, 'wb') as f:
                f.write(conteudo)


def le(caminho):
    try:
        with open(caminho, 'rb') as f:
            return f.read()
    except FileNotFoundError:
        return None


def confere_relatorio(obtido, linhas, fim):
    """Verdict lines as written, in order, each one of those expected (a file that failed has
    none); a last one cut short only when the run failed. The lines expected on success."""
    esperado = b''.join(l + fim for l in linhas)
    partes = obtido.split(fim)
    resto = partes.pop()
    k = 0
    for parte in partes:
        while k < len(linhas) and linhas[k] != parte:
            k += 1
        if k == len(linhas):
            return esperado, 'uma linha que não é um veredito certo: %r' % parte[:100]
        k += 1
    if resto and not any(l.startswith(resto) for l in linhas[k:]):
        return esperado, 'um fim de linha que não começa um veredito certo: %r' % resto[:100]
    return esperado, None


def calado_vale(cenario, alvo, primeira):
    """Whether a refusal with nothing said is sound after a failed look at what a handle is:
    standard error is a disk file here, so when its identity, or that of an input, cannot be
    read, standard error may be that input, and nothing may be written into it. That holds
    for the first look at standard error (or at standard input, when it is the input): its
    identity is read once and kept; a failed look again is a fault."""
    if alvo is None:
        return False
    if alvo == 'padrao2':
        return primeira
    if alvo == 'padrao0':
        return primeira and bool(cenario.get('stdin'))
    return alvo.replace('\\', '/').rsplit('/', 1)[-1] in cenario['entradas']


def confere(cenario, pasta, codigo, erros, fim, calado=False):
    """What the run broke of the promises, [] when it held. calado: a refusal with nothing
    said is sound for the call that failed (calado_vale)."""
    quebras = []
    for nome in cenario['entradas']:
        if le(os.path.join(pasta, nome)) != cenario['arquivos'][nome]:
            quebras.append('a ENTRADA %s mudou' % nome)
    esperados = set(cenario['arquivos'])
    modo = cenario['modo']
    completa = False
    if modo:
        nome, novo = cenario['saida']
        esperados.add(nome)
        obtido = le(os.path.join(pasta, nome))
        if modo == 'relatorio':
            novo, problema = confere_relatorio(obtido or b'', novo, fim)
            if problema:
                quebras.append('o relatório tem ' + problema)
            completa = obtido == novo
        elif modo == 'padrao':
            completa = obtido == novo
            if not novo.startswith(obtido or b''):
                quebras.append('a saída padrão (%s) tem bytes que não são o começo da conversão' % nome)
        else:
            antes = cenario['arquivos'].get(nome)
            completa = obtido == novo
            if not completa and obtido != antes:
                quebras.append('%s não está como era (%s) nem com o conteúdo novo (%s)' %
                               (nome, 'ausente' if antes is None else '%d bytes' % len(antes),
                                'ausente' if obtido is None else '%d bytes' % len(obtido)))
    for nome, alvo in cenario['arquivos'].items():
        if isinstance(alvo, str):
            caminho = os.path.join(pasta, nome)
            if not os.path.islink(caminho) or os.readlink(caminho) != alvo:
                quebras.append('o link %s não é mais um link para %s' % (nome, alvo))
    sobras = sorted(set(os.listdir(pasta)) - esperados)
    if sobras:
        quebras.append('sobrou %s' % ', '.join(sobras))
    if codigo == 0 and modo and not completa:
        quebras.append('saída 0 sem o conteúdo novo completo')
    if codigo == 0 and not modo:
        quebras.append('saída 0 com ENTRADA e SAÍDA o mesmo arquivo')
    if codigo not in (0, 1):
        quebras.append('código de saída %s' % (codigo if codigo >= 0 else 'sinal %d' % -codigo))
    if codigo == 1 and not erros and calado:
        pass
    elif codigo != 0 and not erros.startswith(b'converte_prom:'):
        quebras.append('saída %d sem mensagem "converte_prom:" (%s)' %
                       (codigo, 'nada na saída de erros' if not erros else repr(erros[:80])))
    return quebras


# --- running the tool ----------------------------------------------------------------------

def executa(cenario, pasta, comando):
    """Runs comando in pasta with the scenario's redirections: the exit code and what went to
    standard error (kept beside the folder, not in it)."""
    stdin = open(os.path.join(pasta, cenario['stdin']), 'rb') if cenario.get('stdin') else subprocess.DEVNULL
    if cenario['modo'] in ('padrao', 'relatorio'):
        stdout = open(os.path.join(pasta, cenario['saida'][0]), 'wb')
    else:
        stdout = open(pasta + '.saida', 'wb')
    with open(pasta + '.erros', 'wb') as stderr:
        try:
            r = subprocess.run(comando, cwd=pasta, stdin=stdin, stdout=stdout, stderr=stderr, timeout=120)
            codigo = r.returncode
        except subprocess.TimeoutExpired:
            codigo = -9
    stdout.close()
    if stdin is not subprocess.DEVNULL:
        stdin.close()
    return codigo, le(pasta + '.erros')


# Natively.
def traca_nativo(programa, cenario, pasta):
    """Runs the scenario once under strace -k: for each system call after start (the first one
    made from main on), the numbers of those made after it among all of its calls; the
    numbers of the writes to standard error; and for each look at an open descriptor
    (fstat), what it stands for and whether it is the first look at it."""
    prepara(cenario, pasta)
    registro = pasta + '.strace'
    codigo, erros = executa(cenario, pasta, ['strace', '-k', '-qq', '-o', registro, programa] + cenario['args'])
    entradas = []
    for linha in open(registro, encoding='utf-8', errors='replace').read().split('\n'):
        if linha.startswith(' > '):
            if entradas:
                entradas[-1][2].append(linha)
            continue
        m = re.match(r'([a-z0-9_]+)\((.*)', linha)
        if m:
            entradas.append((m.group(1), m.group(2), []))
    depois, nos_erros, leituras, total, vistos = {}, set(), {}, {}, set()
    descritores = {0: 'padrao0', 1: 'padrao1', 2: 'padrao2'}
    inicio = False
    for nome, argumentos, pilha in entradas:
        total[nome] = total.get(nome, 0) + 1
        if not inicio and any('(main+' in p for p in pilha):
            inicio = True
        resultado = re.search(r'\) += (-?\d+)', argumentos)
        resultado = int(resultado.group(1)) if resultado else -1
        primeiro = re.match(r'(-?\d+|AT_FDCWD), ("(?:[^"\\]|\\.)*")?', argumentos)
        if nome in ('open', 'openat', 'memfd_create') and resultado >= 0:
            caminho = re.search(r'"((?:[^"\\]|\\.)*)"', argumentos)
            descritores[resultado] = caminho.group(1) if caminho else '?'
        if not inicio:
            continue
        depois.setdefault(nome, []).append(total[nome])
        if nome == 'write' and argumentos.startswith('2,'):
            nos_erros.add(total[nome])
        if nome in ('fstat', 'newfstatat', 'statx') and primeiro and primeiro.group(1) != 'AT_FDCWD':
            if nome == 'fstat' or primeiro.group(2) == '""':
                alvo = descritores.get(int(primeiro.group(1)), '?')
                leituras[(nome, total[nome])] = (alvo, (nome, alvo) not in vistos)
                vistos.add((nome, alvo))
        fechado = re.match(r'(\d+)\)', argumentos)
        if nome == 'close' and resultado == 0 and fechado:
            descritores.pop(int(fechado.group(1)), None)
    if not inicio:
        raise RuntimeError('strace -k não mostrou main: o programa tem os seus símbolos?')
    return codigo, erros, depois, {'nos_erros': {'write': nos_erros}, 'leituras': leituras}


def roda_nativo(programa, cenario, pasta, chamada, n, erro):
    prepara(cenario, pasta)
    registro = pasta + '.strace'
    comando = ['strace', '-f', '-qq', '-o', registro, '-e', 'trace=' + chamada,
               '-e', 'inject=%s:error=%s:when=%d' % (chamada, erro, n), programa] + cenario['args']
    codigo, erros = executa(cenario, pasta, comando)
    disparou = '(INJECTED)' in (le(registro) or b'').decode('utf-8', 'replace')
    return codigo, erros, disparou, None, comando


# Under Wine.
def janelas(caminho):
    return 'Z:' + os.path.abspath(caminho).replace('/', '\\')


def le_relatorio(caminho):
    texto = (le(caminho) or b'').decode('utf-8', 'replace')
    r = {'iniciada': False, 'disparou': False, 'chamadas': {}, 'sem_cobertura': [], 'nos_erros': {},
         'leituras': {}, 'vistos': set(), 'erro': None}
    for linha in texto.splitlines():
        partes = linha.split(' ')
        if partes[0] == 'iniciada':
            r['iniciada'] = True
        elif partes[0] == 'disparou':
            r['disparou'] = partes[1] == '1'
        elif partes[0] == 'chamadas':
            r['chamadas'][partes[1]] = int(partes[2])
        elif partes[0] == 'sem_cobertura':
            r['sem_cobertura'].append(partes[1])
        elif partes[0] == 'nos_erros':
            r['nos_erros'].setdefault(partes[1], set()).add(int(partes[2]))
        elif partes[0] == 'leitura':
            alvo = ' '.join(partes[3:])
            primeira = (partes[1], alvo) not in r['vistos']
            r['vistos'].add((partes[1], alvo))
            r['leituras'][(partes[1], int(partes[2]))] = (alvo, primeira)
        elif partes[0] == 'erro':
            r['erro'] = linha[5:]
    if not r['iniciada'] and not r['erro']:
        r['erro'] = 'o injetor não deixou relatório'
    return r


def comando_wine(programas, pasta, funcao, n, erro, args):
    return [os.environ['WINE'], os.path.join(programas, 'injeta_falha.exe'), janelas(pasta + '.rel'), funcao,
            str(n), str(erro), janelas(os.path.join(programas, 'converte_prom.exe'))] + args


def traca_wine(programas, cenario, pasta):
    prepara(cenario, pasta)
    codigo, erros = executa(cenario, pasta, comando_wine(programas, pasta, '-', 0, 0, cenario['args']))
    r = le_relatorio(pasta + '.rel')
    if r['erro']:
        raise RuntimeError('injeta_falha.exe: ' + r['erro'])
    depois = {f: list(range(1, c + 1)) for f, c in r['chamadas'].items()}
    return codigo, erros, depois, r


def roda_wine(programas, cenario, pasta, funcao, n, erro):
    prepara(cenario, pasta)
    comando = comando_wine(programas, pasta, funcao, n, W[erro], cenario['args'])
    codigo, erros = executa(cenario, pasta, comando)
    r = le_relatorio(pasta + '.rel')
    return codigo, erros, r['disparou'], r['erro'], comando


# --- the whole ------------------------------------------------------------------------------

def principal():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('modo', choices=['nativo', 'wine'])
    p.add_argument('resto', nargs='+')
    p.add_argument('--cenario')
    p.add_argument('--funcao')
    p.add_argument('--n', type=int)
    p.add_argument('--erro')
    p.add_argument('--lista', action='store_true')
    p.add_argument('--detalhes', action='store_true')
    p.add_argument('--paralelo', type=int, default=int(os.environ.get('FALHAS_PARALELO', '4')))
    a = p.parse_args()
    if a.modo == 'nativo':
        if len(a.resto) != 2:
            p.error('nativo PROGRAMA PASTA')
        programa, pasta = os.path.abspath(a.resto[0]), os.path.abspath(a.resto[1])
        nome_build = 'nativo'
        if not shutil.which('strace'):
            print('PULADO: falta o strace (pacote strace)')
            return 77
        if subprocess.run(['strace', '-qq', '-o', '/dev/null', 'true']).returncode != 0:
            print('PULADO: o strace não consegue rastrear processos aqui (ptrace negado)')
            return 77
        traca = lambda c, d: traca_nativo(programa, c, d)
        roda = lambda c, d, f, n, e: roda_nativo(programa, c, d, f, n, e)
        erros_de, sem_falha, fim = ERROS_NATIVOS, SEM_FALHA_NATIVA, b'\n'
    else:
        if len(a.resto) != 3:
            p.error('wine 64|32 PASTA_DOS_PROGRAMAS PASTA')
        arq, programas, pasta = a.resto[0], os.path.abspath(a.resto[1]), os.path.abspath(a.resto[2])
        nome_build = 'wine ' + arq
        traca = lambda c, d: traca_wine(programas, c, d)
        roda = lambda c, d, f, n, e: roda_wine(programas, c, d, f, n, e)
        # msvcrt's standard output is a text stream: each line ends in CR LF.
        erros_de, sem_falha, fim = ERROS_WINDOWS, set(), b'\r\n'
    shutil.rmtree(pasta, ignore_errors=True)
    os.makedirs(pasta)

    # Each scenario once, untouched: it must hold too, and it says which calls there are.
    problemas = []
    execucoes = []
    leituras = {}
    for nome, cenario in CENARIOS.items():
        if a.cenario and nome != a.cenario:
            continue
        d = os.path.join(pasta, 'traco_' + nome)
        codigo, erros, depois, extra = traca(cenario, d)
        nos_erros = extra['nos_erros']
        leituras[nome] = extra['leituras']
        if a.modo == 'wine':
            for f in extra['sem_cobertura']:
                problemas.append('%s: %s é chamada sem nenhuma falha escolhida para ela' % (nome, f))
        quebras = confere(cenario, d, codigo, erros, fim)
        if codigo != (1 if cenario['modo'] is None else 0):
            quebras.append('saída %d sem falha nenhuma' % codigo)
        for q in quebras:
            problemas.append('%s, sem falha injetada: %s' % (nome, q))
        for funcao, numeros in sorted(depois.items()):
            if funcao in sem_falha:
                continue
            if funcao not in erros_de:
                problemas.append('%s: %s é chamada sem nenhuma falha escolhida para ela' % (nome, funcao))
                continue
            if a.funcao and funcao != a.funcao:
                continue
            for n in numeros:
                # A message that cannot be written cannot be said: a failed write to standard
                # error is left out.
                if n in nos_erros.get(funcao, ()) or (a.n and n != a.n):
                    continue
                for erro in erros_de[funcao]:
                    if not a.erro or erro == a.erro:
                        execucoes.append((nome, funcao, n, erro))
    if a.lista:
        for e in execucoes:
            print('%s %s N=%d %s' % e)
        return 0

    um_so = len(execucoes) == 1
    a.detalhes = a.detalhes or um_so
    trava = threading.Lock()
    repeticoes = [0]

    def uma(i, e):
        nome, funcao, n, erro = e
        d = os.path.join(pasta, 'execucao_%d' % i)
        # Wine, on a busy machine, now and then fails to start a process (the injector, or the
        # tool from it: CreateProcessW's ERROR_INTERNAL_ERROR): such a run is made again, up
        # to three times, and counted.
        for tentativa in range(3):
            codigo, erros, disparou, falha, comando = roda(CENARIOS[nome], d, funcao, n, erro)
            if not falha:
                break
            with trava:
                repeticoes[0] += 1
                if a.detalhes:
                    print('REPETIDA %s %s N=%d %s: %s (saída %d)' % (nome, funcao, n, erro, falha, codigo))
        if falha:
            return e, ['o injetor falhou: %s (saída %d)' % (falha, codigo)], disparou, d, False
        alvo, primeira = leituras[nome].get((funcao, n), (None, False))
        calado = calado_vale(CENARIOS[nome], alvo, primeira)
        quebras = confere(CENARIOS[nome], d, codigo, erros, fim, calado)
        calou = calado and codigo == 1 and not erros and not quebras
        if calou and a.detalhes:
            print('CALADA %s %s N=%d %s: a chamada leu a identidade de %s%s' %
                  (nome, funcao, n, erro, alvo, ' (primeira vez)' if primeira else ''))
        if um_so:
            print('%s %s N=%d %s: saída %d, disparou %s; saída de erros: %s' %
                  (nome, funcao, n, erro, codigo, 'sim' if disparou else 'não',
                   (erros or b'').decode('cp1252' if a.modo == 'wine' else 'utf-8', 'replace').strip()))
            redirecoes = ''
            if CENARIOS[nome].get('stdin'):
                redirecoes += ' <' + CENARIOS[nome]['stdin']
            if CENARIOS[nome]['modo'] in ('padrao', 'relatorio'):
                redirecoes += ' >' + CENARIOS[nome]['saida'][0]
            print('pasta da execução: %s' % d)
            print('comando, nela: %s%s 2>%s.erros' % (' '.join(comando), redirecoes, d))
        elif not quebras:
            shutil.rmtree(d, ignore_errors=True)
            for sufixo in ('.erros', '.saida', '.rel', '.strace'):
                if os.path.exists(d + sufixo):
                    os.remove(d + sufixo)
        return e, quebras, disparou, d, calou

    quebradas, nao_dispararam, caladas = [], 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.paralelo)) as grupo:
        for e, quebras, disparou, d, calou in grupo.map(lambda par: uma(*par), enumerate(execucoes)):
            if not disparou:
                nao_dispararam += 1
            if calou:
                caladas += 1
            if quebras:
                quebradas.append((e, quebras, d))

    for pr in problemas:
        print('FALHA: ' + pr)
    for (nome, funcao, n, erro), quebras, d in quebradas:
        print('QUEBROU %s %s N=%d %s: %s' % (nome, funcao, n, erro, '; '.join(quebras)))
    mantidas = len(execucoes) - len(quebradas)
    por_funcao = {}
    for _, funcao, _, _ in execucoes:
        por_funcao[funcao] = por_funcao.get(funcao, 0) + 1
    print('falhas %s: execuções por função: %s' %
          (nome_build, ', '.join('%s %d' % par for par in sorted(por_funcao.items()))))
    print('falhas %s: %d de %d execuções mantiveram as promessas (%d cenários; %d recusas sem mensagem, '
          'com a identidade da saída de erros ou de uma entrada ilegível; %d em que a chamada escolhida não '
          'chegou a ser feita%s)' %
          (nome_build, mantidas, len(execucoes), len([c for c in CENARIOS if not a.cenario or c == a.cenario]),
           caladas, nao_dispararam,
           '; %d repetidas porque o Wine não iniciou um processo' % repeticoes[0] if a.modo == 'wine' else ''))
    return 1 if quebradas or problemas else 0


if __name__ == '__main__':
    sys.exit(principal())
