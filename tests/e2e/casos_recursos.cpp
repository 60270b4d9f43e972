// End-to-end cases of what Windows reads of the shipped programs besides their code: the
// manifest, the version information and the icon, read back from the built files.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "tests/e2e/driver.h"
#include "versao.h"

struct programa_enviado {
  const char *exe;
  const wchar_t *descricao;  // FileDescription
};

static const programa_enviado PROGRAMAS[] = {
    {"carrega_fpga.exe", L"Programa\u00e7\u00e3o da Placa ISA com FPGA"},
    {"converte_prom.exe",
     L"Convers\u00e3o e verifica\u00e7\u00e3o de arquivos de PROM (.hex), pela linha de comando"},
};

static std::string caminho_de(const char *exe) { return pasta_programas() + "\\" + exe; }

static HMODULE abre_como_dados(const char *exe) {
  std::string caminho = caminho_de(exe);
  HMODULE m = LoadLibraryExA(caminho.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (!m) FALHA("%s não abre como dados (erro %lu)", caminho.c_str(), GetLastError());
  return m;
}

static std::string recurso(HMODULE m, LPCSTR tipo, LPCSTR nome) {
  HRSRC r = FindResourceA(m, nome, tipo);
  if (!r) return std::string();
  const char *p = (const char *)LockResource(LoadResource(m, r));
  VERIFICA(p != NULL);
  return std::string(p, SizeofResource(m, r));
}

static BOOL CALLBACK junta_nome(HMODULE, LPCSTR, LPSTR nome, LONG_PTR lista) {
  ((std::vector<std::string> *)lista)
      ->push_back(IS_INTRESOURCE(nome) ? "#" + std::to_string((unsigned)(ULONG_PTR)nome) : nome);
  return TRUE;
}

static BOOL CALLBACK conta_lingua(HMODULE, LPCSTR, LPCSTR, WORD, LONG_PTR n) {
  ++*(int *)n;
  return TRUE;
}

// The names of the resources of a type, "#1" for the number 1; each must exist in one
// language only, so that no other copy can stand in for the one checked.
static std::vector<std::string> nomes_do_tipo(HMODULE m, LPCSTR tipo) {
  std::vector<std::string> nomes;
  EnumResourceNamesA(m, tipo, junta_nome, (LONG_PTR)&nomes);
  for (const std::string &n : nomes) {
    int linguas = 0;
    LPCSTR nome = n[0] == '#' ? MAKEINTRESOURCEA(atoi(n.c_str() + 1)) : n.c_str();
    EnumResourceLanguagesA(m, tipo, nome, conta_lingua, (LONG_PTR)&linguas);
    VERIFICA_IGUAL(linguas, 1);
  }
  return nomes;
}

// The one resource of a type, which must be number 1 and exist in one language only.
static std::string recurso_unico(HMODULE m, LPCSTR tipo) {
  std::vector<std::string> nomes = nomes_do_tipo(m, tipo);
  VERIFICA_IGUAL((long long)nomes.size(), 1LL);
  VERIFICA_IGUAL(nomes[0], "#1");
  return recurso(m, tipo, MAKEINTRESOURCEA(1));
}

// --- the manifest -----------------------------------------------------------------------
// An element of the manifest: its path from the root ("assembly/trustInfo") and attributes.
struct elemento {
  std::string caminho;
  std::map<std::string, std::string> atributos;
};

// Reads the manifest's XML as far as a manifest uses it: declaration, comments, elements with
// quoted attributes, and text inside elements. Fails the case on anything else.
static std::vector<elemento> le_xml(const std::string &x) {
  std::vector<elemento> r;
  std::vector<std::string> pilha;
  size_t i = 0;
  auto branco = [&](size_t k) { return k < x.size() && strchr(" \t\r\n", x[k]) && x[k]; };
  while (true) {
    while (branco(i)) i++;
    if (i == x.size()) break;
    if (x[i] != '<') {  // an element's text, such as a setting's value
      if (pilha.empty()) FALHA("texto fora do elemento raiz na posição %u do manifesto", (unsigned)i);
      i = x.find('<', i);
      if (i == std::string::npos) FALHA("o manifesto acaba num texto");
    } else if (x.compare(i, 5, "<?xml") == 0 && r.empty()) {
      size_t f = x.find("?>", i);
      VERIFICA(f != std::string::npos);
      i = f + 2;
    } else if (x.compare(i, 4, "<!--") == 0) {
      size_t f = x.find("-->", i);
      VERIFICA(f != std::string::npos);
      i = f + 3;
    } else if (x.compare(i, 2, "</") == 0) {
      size_t f = x.find('>', i);
      VERIFICA(f != std::string::npos);
      std::string nome = x.substr(i + 2, f - i - 2);
      if (pilha.empty() || pilha.back() != nome) FALHA("</%s> não fecha o elemento aberto", nome.c_str());
      pilha.pop_back();
      i = f + 1;
    } else {
      size_t k = i + 1;
      while (k < x.size() && !branco(k) && x[k] != '>' && x[k] != '/') k++;
      elemento e;
      std::string nome = x.substr(i + 1, k - i - 1);
      for (const std::string &p : pilha) e.caminho += p + "/";
      e.caminho += nome;
      while (true) {
        while (branco(k)) k++;
        VERIFICA(k < x.size());
        if (x[k] == '>' || x.compare(k, 2, "/>") == 0) break;
        size_t igual = x.find('=', k);
        VERIFICA(igual != std::string::npos && igual + 1 < x.size() && x[igual + 1] == '"');
        size_t fim = x.find('"', igual + 2);
        VERIFICA(fim != std::string::npos);
        std::string chave = x.substr(k, igual - k);
        if (e.atributos.count(chave)) FALHA("atributo %s repetido em %s", chave.c_str(), e.caminho.c_str());
        e.atributos[chave] = x.substr(igual + 2, fim - igual - 2);
        k = fim + 1;
      }
      if (pilha.empty() && !r.empty()) FALHA("mais de um elemento raiz no manifesto");
      r.push_back(e);
      if (x[k] == '>') {
        pilha.push_back(nome);
        i = k + 1;
      } else {
        i = k + 2;
      }
    }
  }
  if (!pilha.empty()) FALHA("o elemento %s não foi fechado", pilha.back().c_str());
  return r;
}

static const char *const GUIDS_SISTEMAS[] = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
};

static std::string versao_quatro_partes(void) {
  char v[40];
  snprintf(v, sizeof v, "%d.%d.%d.0", VERSAO_MAIOR, VERSAO_MENOR, VERSAO_REVISAO);
  return v;
}

// Exactly these elements, in this order, with exactly these attributes: no DPI setting, no
// dependency (such as the common controls), nothing else.
static std::vector<elemento> manifesto_esperado(const char *exe) {
  std::string nome(exe, strlen(exe) - 4);
  const std::string t = "assembly/trustInfo", c = "assembly/compatibility/application";
  std::vector<elemento> r = {
      {"assembly", {{"xmlns", "urn:schemas-microsoft-com:asm.v1"}, {"manifestVersion", "1.0"}}},
      {"assembly/assemblyIdentity",
       {{"type", "win32"}, {"name", "carrega_fpga." + nome}, {"version", versao_quatro_partes()}}},
      {t, {{"xmlns", "urn:schemas-microsoft-com:asm.v3"}}},
      {t + "/security", {}},
      {t + "/security/requestedPrivileges", {}},
      {t + "/security/requestedPrivileges/requestedExecutionLevel",
       {{"level", "asInvoker"}, {"uiAccess", "false"}}},
      {"assembly/compatibility", {{"xmlns", "urn:schemas-microsoft-com:compatibility.v1"}}},
      {c, {}},
  };
  for (const char *g : GUIDS_SISTEMAS) r.push_back({c + "/supportedOS", {{"Id", g}}});
  return r;
}

static std::string guid_texto(const GUID &g) {
  char b[40];
  snprintf(b, sizeof b, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", (unsigned long)g.Data1,
           g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
           g.Data4[6], g.Data4[7]);
  return b;
}

// What the system itself makes of the manifest: the activation context that it builds from
// resource 1 of the file, its run level and the systems it lists.
static void verifica_contexto(const char *exe) {
  std::string caminho = caminho_de(exe);
  ACTCTXA pedido;
  memset(&pedido, 0, sizeof pedido);
  pedido.cbSize = sizeof pedido;
  pedido.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  pedido.lpSource = caminho.c_str();
  pedido.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE ctx = CreateActCtxA(&pedido);
  if (ctx == INVALID_HANDLE_VALUE)
    FALHA("o sistema recusa o manifesto de %s (erro %lu)", exe, GetLastError());

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION nivel;
  memset(&nivel, 0xEE, sizeof nivel);
  SIZE_T n = 0;
  VERIFICA(QueryActCtxW(0, ctx, NULL, RunlevelInformationInActivationContext, &nivel, sizeof nivel, &n));
  VERIFICA_IGUAL((long long)nivel.RunLevel, (long long)ACTCTX_RUN_LEVEL_AS_INVOKER);
  VERIFICA_IGUAL((long long)nivel.UiAccess, 0LL);

  alignas(8) char compat[1024];
  memset(compat, 0, sizeof compat);
  VERIFICA(
      QueryActCtxW(0, ctx, NULL, CompatibilityInformationInActivationContext, compat, sizeof compat, &n));
  // Two layouts: the first systems give GUID and type (20 bytes after the count); later
  // ones, and Wine, add the version tested (32 bytes, aligned to 8).
  struct elemento_longo {
    GUID id;
    DWORD tipo;
    ULONGLONG versao_testada;
  };
  DWORD quantos = *(const DWORD *)compat;
  std::vector<std::string> vistos;
  for (DWORD i = 0; i < quantos; i++) {
    GUID id;
    DWORD tipo;
    if (n == 8 + quantos * sizeof(elemento_longo)) {
      const elemento_longo *e = (const elemento_longo *)(compat + 8) + i;
      id = e->id, tipo = e->tipo;
    } else if (n == 4 + quantos * sizeof(COMPATIBILITY_CONTEXT_ELEMENT)) {
      const COMPATIBILITY_CONTEXT_ELEMENT *e = (const COMPATIBILITY_CONTEXT_ELEMENT *)(compat + 4) + i;
      id = e->Id, tipo = e->Type;
    } else {
      FALHA("%u bytes para %u sistemas: forma desconhecida", (unsigned)n, (unsigned)quantos);
    }
    VERIFICA_IGUAL((long long)tipo, (long long)ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS);
    vistos.push_back(guid_texto(id));
  }
  VERIFICA_IGUAL((long long)vistos.size(), (long long)(sizeof GUIDS_SISTEMAS / sizeof *GUIDS_SISTEMAS));
  for (size_t i = 0; i < vistos.size(); i++) VERIFICA_IGUAL(vistos[i], GUIDS_SISTEMAS[i]);
  ReleaseActCtx(ctx);
}

CASO(manifesto_dos_programas) {
  for (const programa_enviado &p : PROGRAMAS) {
    anota("%s", p.exe);
    HMODULE m = abre_como_dados(p.exe);
    std::string texto = recurso_unico(m, RT_MANIFEST);
    FreeLibrary(m);
    std::vector<elemento> vistos = le_xml(texto);
    std::vector<elemento> esperados = manifesto_esperado(p.exe);
    for (size_t i = 0; i < vistos.size() && i < esperados.size(); i++) {
      VERIFICA_IGUAL(vistos[i].caminho, esperados[i].caminho);
      for (const auto &a : esperados[i].atributos) {
        if (!vistos[i].atributos.count(a.first))
          FALHA("%s sem %s", vistos[i].caminho.c_str(), a.first.c_str());
        VERIFICA_IGUAL(vistos[i].atributos[a.first], a.second);
      }
      for (const auto &a : vistos[i].atributos)
        if (!esperados[i].atributos.count(a.first))
          FALHA("%s tem o atributo a mais %s", vistos[i].caminho.c_str(), a.first.c_str());
    }
    if (vistos.size() != esperados.size())
      FALHA("%u elementos no manifesto, e o esperado são %u (o primeiro diferente: %s)",
            (unsigned)vistos.size(), (unsigned)esperados.size(),
            vistos.size() > esperados.size() ? vistos[esperados.size()].caminho.c_str()
                                             : esperados[vistos.size()].caminho.c_str());
    verifica_contexto(p.exe);
  }
}

// --- the version information ------------------------------------------------------------
static std::string estreito(const std::wstring &s) {  // for messages: UTF-16 as Windows-1252
  char b[512];
  int n = WideCharToMultiByte(1252, 0, s.c_str(), (int)s.size(), b, sizeof b, NULL, NULL);
  return std::string(b, n > 0 ? n : 0);
}

CASO(versao_dos_programas) {
  for (const programa_enviado &p : PROGRAMAS) {
    anota("%s", p.exe);
    std::string caminho = caminho_de(p.exe);
    DWORD zero = 0;
    DWORD tamanho = GetFileVersionInfoSizeA(caminho.c_str(), &zero);
    if (!tamanho) FALHA("%s sem informação de versão (erro %lu)", p.exe, GetLastError());
    std::vector<char> info(tamanho);
    VERIFICA(GetFileVersionInfoA(caminho.c_str(), 0, tamanho, info.data()));

    VS_FIXEDFILEINFO *fixo = NULL;
    UINT n = 0;
    VERIFICA(VerQueryValueA(info.data(), "\\", (void **)&fixo, &n) && n == sizeof *fixo);
    VERIFICA_IGUAL((long long)fixo->dwSignature, 0xFEEF04BDLL);
    VERIFICA_IGUAL((long long)fixo->dwFileVersionMS, (long long)MAKELONG(VERSAO_MENOR, VERSAO_MAIOR));
    VERIFICA_IGUAL((long long)fixo->dwFileVersionLS, (long long)MAKELONG(0, VERSAO_REVISAO));
    VERIFICA_IGUAL((long long)fixo->dwProductVersionMS, (long long)MAKELONG(VERSAO_MENOR, VERSAO_MAIOR));
    VERIFICA_IGUAL((long long)fixo->dwProductVersionLS, (long long)MAKELONG(0, VERSAO_REVISAO));
    VERIFICA_IGUAL((long long)fixo->dwFileType, (long long)VFT_APP);
    VERIFICA_IGUAL((long long)fixo->dwFileOS, (long long)VOS_NT_WINDOWS32);
    VERIFICA_IGUAL((long long)(fixo->dwFileFlags & fixo->dwFileFlagsMask), 0LL);

    // One language: Portuguese (Brazil) in Windows-1252.
    WORD *traducao = NULL;
    VERIFICA(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void **)&traducao, &n));
    VERIFICA_IGUAL((long long)n, 4LL);
    VERIFICA_IGUAL(traducao[0], 0x0416);
    VERIFICA_IGUAL(traducao[1], 1252);

    std::string nome(p.exe, strlen(p.exe) - 4);
    const struct {
      const wchar_t *chave;
      std::wstring valor;
    } textos[] = {
        {L"FileDescription", p.descricao}, {L"FileVersion", largo(VERSAO_TEXTO)},
        {L"InternalName", largo(nome)},    {L"OriginalFilename", largo(p.exe)},
        {L"ProductName", L"carrega_fpga"}, {L"ProductVersion", largo(VERSAO_TEXTO)},
    };
    for (const auto &t : textos) {
      std::wstring consulta = std::wstring(L"\\StringFileInfo\\041604E4\\") + t.chave;
      wchar_t *valor = NULL;
      if (!VerQueryValueW(info.data(), consulta.c_str(), (void **)&valor, &n) || !valor)
        FALHA("%s sem %s", p.exe, estreito(t.chave).c_str());
      std::wstring visto(valor);
      if (visto != t.valor)
        FALHA("%s: %s é \"%s\", e o esperado \"%s\"", p.exe, estreito(t.chave).c_str(),
              estreito(visto).c_str(), estreito(t.valor).c_str());
    }
  }
}

// --- the icon ---------------------------------------------------------------------------
#pragma pack(push, 2)
struct entrada_grupo {  // GRPICONDIRENTRY, as an icon group resource holds it
  BYTE largura, altura, cores, reservado;
  WORD planos, bits;
  DWORD tamanho;
  WORD id;
};
#pragma pack(pop)

// The six images: 16, 32 and 48 pixels, each in 32 bits and in 16 colours (4 bits), all in
// the BMP form (a BITMAPINFOHEADER, which Windows XP reads; not a PNG), and each one an icon
// that the system can make.
CASO(icone_dos_programas) {
  for (const programa_enviado &p : PROGRAMAS) {
    anota("%s", p.exe);
    HMODULE m = abre_como_dados(p.exe);
    std::string grupo = recurso_unico(m, RT_GROUP_ICON);
    VERIFICA(grupo.size() >= 6);
    const WORD *cab = (const WORD *)grupo.data();
    VERIFICA_IGUAL(cab[0], 0);
    VERIFICA_IGUAL(cab[1], 1);  // icons, not cursors
    VERIFICA_IGUAL((long long)grupo.size(), (long long)(6 + cab[2] * sizeof(entrada_grupo)));
    std::vector<std::string> vistas;
    for (int i = 0; i < cab[2]; i++) {
      const entrada_grupo *e = (const entrada_grupo *)(grupo.data() + 6 + i * sizeof(entrada_grupo));
      int lado = e->largura;
      char nome[32];
      snprintf(nome, sizeof nome, "%dx%d %d bits", lado, e->altura, e->bits);
      vistas.push_back(nome);
      anota("  %s", nome);
      VERIFICA_IGUAL(e->altura, e->largura);
      VERIFICA_IGUAL(e->planos, 1);
      VERIFICA_IGUAL(e->cores, e->bits == 4 ? 16 : 0);
      std::string img = recurso(m, RT_ICON, MAKEINTRESOURCEA(e->id));
      VERIFICA_IGUAL((long long)img.size(), (long long)e->tamanho);
      VERIFICA(img.size() >= sizeof(BITMAPINFOHEADER));
      if (img.compare(0, 4, "\x89PNG") == 0) FALHA("a imagem %s é PNG, que o Windows XP não lê", nome);
      const BITMAPINFOHEADER *bmp = (const BITMAPINFOHEADER *)img.data();
      VERIFICA_IGUAL((long long)bmp->biSize, (long long)sizeof(BITMAPINFOHEADER));
      VERIFICA_IGUAL((long long)bmp->biWidth, (long long)lado);
      VERIFICA_IGUAL((long long)bmp->biHeight, 2LL * lado);  // colours and the AND mask
      VERIFICA_IGUAL(bmp->biBitCount, e->bits);
      VERIFICA_IGUAL((long long)bmp->biCompression, (long long)BI_RGB);
      HICON icone = CreateIconFromResourceEx((PBYTE)img.data(), (DWORD)img.size(), TRUE, 0x00030000, lado,
                                             lado, LR_DEFAULTCOLOR);
      if (!icone) FALHA("o sistema não faz um ícone da imagem %s (erro %lu)", nome, GetLastError());
      ICONINFO ii;
      VERIFICA(GetIconInfo(icone, &ii));
      BITMAP b;
      VERIFICA(GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof b, &b));
      VERIFICA_IGUAL(b.bmWidth, lado);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      DeleteObject(ii.hbmMask);
      DestroyIcon(icone);
    }
    FreeLibrary(m);
    std::vector<std::string> esperadas;
    for (int bits : {32, 4})
      for (int lado : {48, 32, 16}) {
        char nome[32];
        snprintf(nome, sizeof nome, "%dx%d %d bits", lado, lado, bits);
        esperadas.push_back(nome);
      }
    std::sort(vistas.begin(), vistas.end());
    std::sort(esperadas.begin(), esperadas.end());
    VERIFICA_IGUAL((long long)vistas.size(), (long long)esperadas.size());
    for (size_t i = 0; i < esperadas.size(); i++) VERIFICA_IGUAL(vistas[i], esperadas[i]);
  }
}
