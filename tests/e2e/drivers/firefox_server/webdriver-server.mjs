// The part of W3C WebDriver's HTTP protocol that the page's end-to-end checks speak
// (drivers/webdriver.sh), served for Firefox, which speaks WebDriver BiDi itself and has no
// geckodriver on Debian: puppeteer-core drives it. One session at a time, headless.
//   node webdriver-server.mjs --port=PORT
// Besides the standard routes: POST /session/ID/harness/viewport {width, height, scale, touch}
// and POST /session/ID/harness/pinch {x, y}, which WebDriver classic has no words for.
import http from 'node:http';
import puppeteer from 'puppeteer-core';

const port = Number((process.argv.find((arg) => arg.startsWith('--port=')) || '').slice(7));
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';

let browser = null;
let page = null;
let consoleLines = [];
// A finger down across requests, and where the pointer was last moved to.
let finger = null;
let at = { x: 0, y: 0 };
let mouseDown = false;

// WebDriver's key code points, as puppeteer names the keys.
const keyNames = {
  '\uE013': 'ArrowUp', '\uE015': 'ArrowDown', '\uE012': 'ArrowLeft', '\uE014': 'ArrowRight',
  '\uE006': 'Enter', '\uE007': 'Enter', '\uE00C': 'Escape', '\uE004': 'Tab', '\uE031': 'F1',
  '\uE008': 'Shift', '\uE009': 'Control', '\uE00A': 'Alt', '\uE003': 'Backspace', ' ': ' ',
};
const keyOf = (value) => keyNames[value] || value;

async function openSession() {
  if (browser) throw Object.assign(new Error('a session is already open'), { status: 500 });
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: true,
    protocolTimeout: 30000,
    extraPrefsFirefox: {
      // The page's tones start from a key press, as a player's would.
      'media.autoplay.default': 0,
      'media.autoplay.blocking_policy': 0,
      'browser.shell.checkDefaultBrowser': false,
      // Firefox's own gamepad test service, which feeds its real Gamepad API, where a check asks
      // for it (PAD_TEST_SERVICE=1): it needs both prefs, and no connection beyond the machine.
      ...(process.env.PAD_TEST_SERVICE === '1'
        ? {
            'security.turn_off_all_security_so_that_viruses_can_take_over_this_computer': true,
            'dom.gamepad.test.enabled': true,
          }
        : {}),
    },
    ...(process.env.PAD_TEST_SERVICE === '1'
      ? { env: { ...process.env, MOZ_DISABLE_NONLOCAL_CONNECTIONS: '1' } }
      : {}),
  });
  const pages = await browser.pages();
  page = pages[0] || (await browser.newPage());
  consoleLines = [];
  page.on('console', (message) => consoleLines.push({ level: message.type(), message: message.text() }));
  return { sessionId: 'firefox', capabilities: { browserName: 'firefox', browserVersion: await browser.version() } };
}

async function closeSession() {
  const closing = browser;
  browser = null;
  page = null;
  finger = null;
  if (closing) await closing.close();
  return null;
}

// A script as WebDriver runs one: a function's body, its promise awaited.
async function execute(body) {
  return page.evaluate(async (script, args) => new Function(script)(...args), body.script, body.args || []);
}

async function keyActions(actions) {
  for (const action of actions) {
    if (action.type === 'keyDown') await page.keyboard.down(keyOf(action.value));
    else if (action.type === 'keyUp') await page.keyboard.up(keyOf(action.value));
  }
}

async function pointerActions(source) {
  const touch = (source.parameters || {}).pointerType === 'touch';
  for (const action of source.actions) {
    if (action.type === 'pointerMove') {
      at = { x: action.x, y: action.y };
      if (touch && finger) await finger.move(at.x, at.y);
      else if (!touch) await page.mouse.move(at.x, at.y);
    } else if (action.type === 'pointerDown') {
      if (touch) finger = await page.touchscreen.touchStart(at.x, at.y);
      else {
        await page.mouse.down();
        mouseDown = true;
      }
    } else if (action.type === 'pointerUp') {
      if (touch && finger) {
        await finger.end();
        finger = null;
      } else if (!touch && mouseDown) {
        await page.mouse.up();
        mouseDown = false;
      }
    }
  }
}

async function performActions(body) {
  for (const source of body.actions || []) {
    if (source.type === 'key') await keyActions(source.actions);
    else if (source.type === 'pointer') await pointerActions(source);
  }
  return null;
}

// Two fingers spread apart about a point.
async function pinch(body) {
  const first = await page.touchscreen.touchStart(body.x - 10, body.y);
  const second = await page.touchscreen.touchStart(body.x + 10, body.y);
  for (let step = 1; step <= 5; ++step) {
    await first.move(body.x - 10 - 20 * step, body.y);
    await second.move(body.x + 10 + 20 * step, body.y);
  }
  await first.end();
  await second.end();
  return null;
}

const routes = [
  ['GET', /^\/status$/, async () => ({ ready: !browser, message: browser ? 'in a session' : 'ready' })],
  ['POST', /^\/session$/, openSession],
  ['DELETE', /^\/session\/[^/]+$/, closeSession],
  ['POST', /^\/session\/[^/]+\/url$/, async (body) => {
    await page.goto(body.url, { waitUntil: 'load' });
    return null;
  }],
  ['GET', /^\/session\/[^/]+\/title$/, async () => page.title()],
  ['POST', /^\/session\/[^/]+\/execute\/sync$/, execute],
  ['GET', /^\/session\/[^/]+\/screenshot$/, async () => page.screenshot({ encoding: 'base64' })],
  ['POST', /^\/session\/[^/]+\/actions$/, performActions],
  ['POST', /^\/session\/[^/]+\/se\/log$/, async () => consoleLines.splice(0)],
  ['POST', /^\/session\/[^/]+\/harness\/viewport$/, async (body) => {
    await page.setViewport({
      width: body.width, height: body.height, deviceScaleFactor: body.scale,
      hasTouch: !!body.touch, isMobile: !!body.touch,
    });
    return null;
  }],
  ['POST', /^\/session\/[^/]+\/harness\/pinch$/, pinch],
];

function answer(response, status, value) {
  response.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8' });
  response.end(JSON.stringify({ value }));
}

const server = http.createServer((request, response) => {
  let text = '';
  request.on('data', (chunk) => { text += chunk; });
  request.on('end', async () => {
    const route = routes.find(([method, path]) => method === request.method && path.test(request.url));
    if (!route) {
      answer(response, 404, { error: 'unknown command', message: `${request.method} ${request.url}` });
      return;
    }
    try {
      const body = text ? JSON.parse(text) : {};
      answer(response, 200, await route[2](body));
    } catch (error) {
      answer(response, error.status || 500, { error: 'unknown error', message: String(error && error.message) });
    }
  });
});

async function shutDown() {
  server.close();
  await closeSession().catch(() => {});
  process.exit(0);
}
process.on('SIGTERM', shutDown);
process.on('SIGINT', shutDown);
server.listen(port, '127.0.0.1');
